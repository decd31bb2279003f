// The wait of a call to a remote party (the update service, the administered
// servers): the hourglass at once and the other forms disabled, a wait window
// only once the call has lasted three seconds, and, when the user presses its
// "&Interrompre" button, the call aborted with "Appel interrompu sur demande de
// l'utilisateur". The periodic check runs at the idle turns of the main loop
// while calls wait (GestionAttenteMaxInterlocuteur.h). GUI thread only.
#pragma once

#include <cstdint>

#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"
#include "foundation/serialisation/Progression.h"

namespace orv {

class TPatienceInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  ORV_CLASSE(TPatienceInterlocuteur, TGestionAttenteMaxInterlocuteur)
public:
  // How long a call waits before its window shows.
  static constexpr uint64_t DelaiAffichageMs = 3000;

  // AAvecInterruption: the window offers the button that aborts the call.
  explicit TPatienceInterlocuteur(bool AAvecInterruption);
  ~TPatienceInterlocuteur() override;

  // An interruption asked in the window aborts the calls; otherwise the window
  // shows once the tick count is past the deadline.
  void VerifierAttentes() override;
  // Whether the window may show at all; a descendant may refine it.
  virtual bool AutoriserAffichage() { return true; }

  // The handle of the call in progress, nil between calls (for the tests).
  const Ref<IProgression>& Progression() const { return FProgression; }

protected:
  void DebuterAttente() override;
  void TerminerAttente() override;

private:
  uint64_t FEcheanceAffichage = 0;
  Ref<IFabriqueProgression> FFabrique;
  Ref<IProgression> FProgression;
  bool FAvecInterruption;
};

}  // namespace orv
