#include "ui/wait/PatienceInterlocuteur.h"

#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Forms.h"
#include "ui/wait/Chaines_Patience.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

TPatienceInterlocuteur::TPatienceInterlocuteur(bool AAvecInterruption)
    : FFabrique(CreerFabriqueMerePatience(true)), FAvecInterruption(AAvecInterruption) {}

TPatienceInterlocuteur::~TPatienceInterlocuteur() {
  // A manager that goes during a call leaves neither the hourglass nor
  // disabled forms behind.
  if (FProgression) {
    Screen().SetCursor(crDefault);
    FProgression = nullptr;
  }
}

void TPatienceInterlocuteur::DebuterAttente() {
  TGestionAttenteMaxInterlocuteur::DebuterAttente();
  FEcheanceAffichage = LireTickCount() + DelaiAffichageMs;
  const TKBPatienceOptions options =
      FAvecInterruption ? TKBPatienceOptions{KBPOAvecInterruption, KBPOInfinie} : TKBPatienceOptions{KBPOInfinie};
  // On this deferred factory, the handle disables the other forms at once
  // and shows nothing yet.
  FProgression = FFabrique->CreerProgression(options, String());
  Screen().SetCursor(crHourGlass);
}

void TPatienceInterlocuteur::VerifierAttentes() {
  if (!FProgression) return;
  if (FProgression->EstInterrompue()) {
    Interrompre(String(RS_Interruption));
    return;
  }
  if (!FProgression->EstVisible() && LireTickCount() > FEcheanceAffichage && AutoriserAffichage())
    FProgression->Afficher();
}

void TPatienceInterlocuteur::TerminerAttente() {
  TGestionAttenteMaxInterlocuteur::TerminerAttente();
  Screen().SetCursor(crDefault);
  // Frees the window or drops its pending creation: the forms come back.
  FProgression = nullptr;
}

}  // namespace orv
