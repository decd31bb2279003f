// Starting other programs and documents for the user, as the console does for a comparison tool,
// a saved HTML page, an address or its own executable, optionally waiting for their end with a
// time limit; and showing a file or a folder in the desktop's file manager.
//
// Programs get an argument vector and are never run through a shell. The verb "open" (or none)
// runs an executable file with the parameters cut into arguments by the Windows rules, and hands
// a document or an address to the desktop opener (xdg-open, its target as only argument); the
// verb "explore" opens a folder with the desktop opener; other verbs fail with ENOEXEC (nothing
// here is associated with them). Error codes are errno values.
#pragma once

#include <cstdint>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "system/windows/Handle.h"

namespace orv {

inline constexpr StringView RS_ImpossibleDeLancer_SDS = u"Impossible de lancer %0:s (%1:d - %2:s).";

// Show modes of the started program's window (a program started here opens its windows as it
// likes: callers give them as they would on the original platform).
inline constexpr int32_t AffichageFenetreNormale = 1;
inline constexpr int32_t AffichageFenetre = 5;

// The exit code of a process killed because it outlived its time limit.
inline constexpr uint32_t CodeSortieDelaiDepasse = 1460;

// Starts AFichier with AVerbe in the folder ADossier (the current one when empty); AParametres
// are given to a program only when AAvecParametres. AAffichage and AFenetreParent are accepted as
// callers give them; here they change nothing. When ARecepteurProcessus is given it receives the
// started process's descriptor (for a document or an address: that of the desktop opener), and
// whoever holds it waits for the process (LancerProcessusExterneEtAttendre does). Without it, a
// program runs on alone, and the desktop opener is waited for so that its failure is known.
// False on failure, or, when ALeverErreur, raises RS_ImpossibleDeLancer_SDS with the file, the
// error code and its text.
bool LancerProcessusExterne(StringView AFichier, StringView AParametres, StringView ADossier, StringView AVerbe,
                            bool AAvecParametres, int32_t AAffichage, bool ALeverErreur,
                            void* AFenetreParent = nullptr, const Ref<IHandle>& ARecepteurProcessus = nullptr);

// Starts as above and waits for the end, through AAttente when given (checking every second; an
// application stop during the wait kills the process and raises the silent stop), else by
// blocking. ADelaiMaxMs: the time limit (0 or less: none); a process past it is killed, the
// exit code is CodeSortieDelaiDepasse and the result false. False too when the start failed (or
// raises as above). True with the process's exit code otherwise.
bool LancerProcessusExterneEtAttendre(StringView AFichier, StringView AParametres, StringView ADossier,
                                      StringView AVerbe, bool AAvecParametres, int32_t AAffichage,
                                      bool ALeverErreur, void* AFenetreParent, uint32_t& ACodeSortie,
                                      const Ref<IAttente>& AAttente, int64_t ADelaiMaxMs);

// The end of a started process as a waiting condition. Reached when the process has ended (its
// exit code kept), when the application stops (the process is killed, code 0, aborted flag) or
// past the deadline (killed, code CodeSortieDelaiDepasse, timed-out flag); reached, it stays so.
class TConditionAttenteFinProcessus : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteFinProcessus, TObjetInterfacable, IConditionFinDAttente)
public:
  // ADelaiMaxMs of 0 or less: no deadline.
  TConditionAttenteFinProcessus(bool AAutoLiberation, const Ref<IHandle>& AProcessus, int64_t ADelaiMaxMs);

  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;
  // The exit code in bits 0 to 31, the timed-out flag in bits 32 to 39, the aborted flag in bits
  // 40 to 47.
  uint64_t Resultat() const;

private:
  Ref<IHandle> FProcessus;
  uint64_t FFin;  // tick count; the largest value when there is no deadline
  bool FAtteinte = false;
  uint32_t FCodeSortie = 0;
  bool FDelaiDepasse = false;
  bool FAbandon = false;
};

// Shows AChemin in the desktop's file manager: a path ending with "/" opens that folder; a file
// is shown selected in its folder by the session's file manager, else its folder is opened with
// the desktop opener. Failures of the opener raise as LancerProcessusExterne does.
void OuvrirDansExplorateur(StringView AChemin);

}  // namespace orv
