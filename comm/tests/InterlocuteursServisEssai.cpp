/*
 * Serves the requests of one fake interlocutor directly on its partner, with no channel or thread
 * between them. The constructor hooks Router to SurRequete, so the service has run, and any answer
 * is in the sender's pending responses, before the hook returns. RelierFaux must join the two
 * sides first, because Router dereferences Partenaire unchecked.
 */
#include "comm/tests/InterlocuteursServisEssai.h"

#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "comm/tests/AttenteEssai.h"

namespace orv::essais {

TFauxInterlocuteurServi::TFauxInterlocuteurServi(uint32_t ARoles)
    : TFauxInterlocuteur(ARoles),
      FFabrique(Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication,
                                                          Creer<TAttenteEssai>(), nullptr)) {
  SurRequete = [this](const Requete& ARequete) { Router(ARequete); };
}

Ref<IContexteSerialisation> TFauxInterlocuteurServi::GetContexteSerialisation() {
  Ref<IContexteSerialisation> contexte = Creer<TContexteSerialisation>(nullptr);
  contexte->SetInterface(kNomContexteInterlocuteur, Ref<IInterface>(static_cast<IInterlocuteur*>(this)));
  return contexte;
}

void TFauxInterlocuteurServi::VerifierContraintesApplicatives() {
  ++NombreVerifications;
  if (!Refus.empty()) throw Exception(Refus);
}

Ref<IInvocateurService> TFauxInterlocuteurServi::InvocateurVersPartenaire(uint32_t ATypeDeClient) {
  return Creer<TInvocateurServiceInterlocuteur>(true, Moi(), ATypeDeClient, Partenaire->GetId(), Creer<TAttenteEssai>(),
                                                nullptr);
}

void TFauxInterlocuteurServi::Router(const Requete& ARequete) {
  TFauxInterlocuteurServi& cible = *Partenaire;
  // A callback message: to the pending responses of the side that passed the callback.
  if ((ARequete.Autorisations & kAutCallback) != 0) {
    cible.Reponses->Repondre(ARequete.IdEchange, ARequete.Indice, cible.GetContexteSerialisation(),
                             ARequete.Parametres, ARequete.Autorisations);
    return;
  }
  // Saved and put back because calls can nest: a service running here may lead to another request
  // served on this same side, which sets the calling id again.
  const Guid appelant = cible.FIdAppelant;
  cible.FIdAppelant = ARequete.Source;
  TBytes reponse;
  std::unique_ptr<Exception> echec;
  try {
    reponse = cible.Liste.InvoquerService(ARequete.Service, ARequete.Indice, ARequete.Parametres, ARequete.Annexes,
                                          nullptr, cible.GetContexteSerialisation(), ARequete.Autorisations);
  } catch (const Exception& e) {
    // The failure is kept as a value so that the calling id is restored before it is handed on.
    echec = std::make_unique<Exception>(e.Message());
  }
  cible.FIdAppelant = appelant;
  // Exchange 0 expects no answer: a failure is dropped with it.
  if (ARequete.IdEchange == 0) return;
  if (echec) Reponses->RepondreException(ARequete.IdEchange, std::move(echec));
  else Reponses->Repondre(ARequete.IdEchange, -1, GetContexteSerialisation(), reponse, ARequete.Autorisations);
}

void RelierFaux(TFauxInterlocuteurServi& AA, TFauxInterlocuteurServi& AB) {
  AA.Partenaire = &AB;
  AB.Partenaire = &AA;
}

}  // namespace orv::essais
