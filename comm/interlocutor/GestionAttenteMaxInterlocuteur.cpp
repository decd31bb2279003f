/*
 * Records the calls that wait for a response and has an idle service poll them, so that a subclass
 * can give up on all of them together. DebuterEchange appends an exchange, and the first one
 * switches the service on; TerminerEchange removes it, and the last one switches the service off.
 * Interrompre raises a flag that refuses new exchanges until the list has emptied, then asks the
 * interlocutor of each recorded exchange to end its wait.
 */
#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"

#include "comm/interlocutor/Chaines_Interlocuteur.h"

namespace orv {

TInfoEchangeInterlocuteur::TInfoEchangeInterlocuteur(Ref<IInterlocuteur> AInterlocuteur, const Guid& AIdSource,
                                                     const Guid& AIdCible, int32_t AIdReponse,
                                                     uint32_t AAutorisations)
    : TObjetInterfacable(true),
      FInterlocuteur(std::move(AInterlocuteur)),
      FIdSource(AIdSource),
      FIdCible(AIdCible),
      FIdReponse(AIdReponse),
      FAutorisations(AAutorisations) {}

void TInfoEchangeInterlocuteur::Interrompre(const String& AMessage) {
  if (FInterlocuteur)
    FInterlocuteur->InterrompreAttenteReponse(FIdSource, FIdCible, FIdReponse, FAutorisations, AMessage);
}

TServiceAttenteMaxInterlocuteur::TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* AGestion)
    : TServiceKerbelNonReentrant(true), FGestion(AGestion) {}

bool TServiceAttenteMaxInterlocuteur::Executer() {
  if (FGestion) FGestion->VerifierAttentes();
  return true;
}

TGestionAttenteMaxInterlocuteur::TGestionAttenteMaxInterlocuteur()
    : TObjetInterfacable(true), FService(Creer<TServiceAttenteMaxInterlocuteur>(this)) {
  TServicesApplication::Ajouter(FService, dsiIdle, psiIndifferent, false);
}

TGestionAttenteMaxInterlocuteur::~TGestionAttenteMaxInterlocuteur() {
  FService->SetActif(false);
  TServicesApplication::Enlever(FService);
  // The service is reference counted and may outlive the manager, so its uncounted pointer is
  // cleared; Executer then does nothing.
  static_cast<TServiceAttenteMaxInterlocuteur*>(FService.get())->Detacher();
}

void TGestionAttenteMaxInterlocuteur::DebuterEchange(const Ref<IInterlocuteur>& AInterlocuteur,
                                                     const Guid& AIdSource, const Guid& AIdCible,
                                                     int32_t AIdReponse, uint32_t AAutorisations) {
  if (FInterruptionEnCours) throw Exception(String(RS_InterruptionEnCours));
  FEchanges.push_back(
      Creer<TInfoEchangeInterlocuteur>(AInterlocuteur, AIdSource, AIdCible, AIdReponse, AAutorisations));
  if (FEchanges.size() == 1) DebuterAttente();
}

void TGestionAttenteMaxInterlocuteur::TerminerEchange(const Ref<IInterlocuteur>& AInterlocuteur,
                                                      int32_t AIdReponse) {
  for (auto it = FEchanges.begin(); it != FEchanges.end(); ++it) {
    // Both parts must match, since response ids are numbered per manager of responses and two
    // interlocutors can each be waiting on id 1. A pair that is not in the list is ignored.
    if ((*it)->GetInterlocuteur() == AInterlocuteur && (*it)->GetIdReponse() == AIdReponse) {
      FEchanges.erase(it);
      if (FEchanges.empty()) TerminerAttente();
      return;
    }
  }
}

void TGestionAttenteMaxInterlocuteur::Interrompre(const String& AMessage) {
  if (FInterruptionEnCours || FEchanges.empty()) return;
  // Set before the calls go out: a nested Interrompre returns at once and DebuterEchange throws.
  // TerminerAttente clears it when the last exchange ends.
  FInterruptionEnCours = true;
  // Interrupted calls end their exchanges while the list is walked.
  const std::vector<Ref<IInfoEchangeInterlocuteur>> echanges = FEchanges;
  for (const Ref<IInfoEchangeInterlocuteur>& echange : echanges) echange->Interrompre(AMessage);
}

void TGestionAttenteMaxInterlocuteur::DebuterAttente() { FService->SetActif(true); }

void TGestionAttenteMaxInterlocuteur::TerminerAttente() {
  FInterruptionEnCours = false;
  FService->SetActif(false);
}

}  // namespace orv
