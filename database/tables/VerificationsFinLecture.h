// The verification of a base at the end of its reading: when the base holds verification reports,
// its verification runs and what it finds is gathered under one error with a fixed heading.
#pragma once

#include "foundation/results/OptionsVerification.h"
#include "foundation/results/Resultat.h"

namespace orv {

// Offered by a base whose articles can be verified with reports.
class IVerificationBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6F0D3B52-8C1E-4A97-B2D4-95E7A13C08F6}");
  // The verification reports the base holds (none: no verification at the end of a reading).
  virtual TableauRapportsVerification GetRapportsVerification() = 0;
  // Verifies the base's articles; nil when nothing was found.
  virtual Ref<IResultat> VerifierBase(const Ref<IOptionsVerification>& AOptions) = 0;

protected:
  ~IVerificationBase() = default;
};

// The options flags of the verification at the end of a reading; the Ctrl key held down adds
// kOptionVerificationFinLectureCtrl.
inline constexpr uint8_t kOptionsVerificationFinLecture = 0x24;
inline constexpr uint8_t kOptionVerificationFinLectureCtrl = 0x01;

// When ABase (may be nil) offers IVerificationBase and holds reports, runs its verification and
// adds the result, if any, under AErreur (made with the heading of 39 "-", CR LF, "ERREURS
// VERIFICATIONS FIN LECTURE" when nil); otherwise AErreur is cleared.
void ErreursVerificationsFinLecture(TObject* ABase, Ref<IErreur>& AErreur);

}  // namespace orv
