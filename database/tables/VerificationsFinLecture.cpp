/*
 * Runs a base's verification after reading and collects the findings under the caller's error, or
 * clears that error when the base has nothing to verify with.
 */
#include "database/tables/VerificationsFinLecture.h"

#include "database/tables/Chaines_RapportVerification.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "platform/rtl/ToucheModificatrice.h"

namespace orv {

void ErreursVerificationsFinLecture(TObject* ABase, Ref<IErreur>& AErreur) {
  Ref<IVerificationBase> verification =
      ABase != nullptr ? Interroger<IVerificationBase>(ObtenirIInterface(ABase)) : nullptr;
  if (!verification || verification->GetRapportsVerification().empty()) {
    AErreur = nullptr;
    return;
  }
  uint8_t options = kOptionsVerificationFinLecture;
  // With Ctrl held the flags become 0x24 | 0x01 = 0x25; the key is read at call time.
  if (ToucheModificatriceEnfoncee(tmCtrl)) options |= kOptionVerificationFinLectureCtrl;
  AjouterResultatSousErreur(verification->VerifierBase(CreerOptionsVerification(options)), AErreur,
                            RS_EnteteErreursVerificationsFinLecture);
}

}  // namespace orv
