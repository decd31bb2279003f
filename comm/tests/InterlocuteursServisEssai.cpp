#include "comm/tests/InterlocuteursServisEssai.h"

#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/object/Attente.h"

namespace orv::essais {

namespace {

// Responses arrive while the request is routed: the wait only checks that the exchange is over.
class TAttenteImmediateEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteImmediateEssai, TObjetInterfacable, IReveilThread, IAttente)
public:
  TAttenteImmediateEssai() : TObjetInterfacable(true) {}
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    if (!ACondition->EstAtteinte(false, true)) throw Exception(u"réponse jamais arrivée");
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
};

}  // namespace

TFauxInterlocuteurServi::TFauxInterlocuteurServi(uint32_t ARoles)
    : TFauxInterlocuteur(ARoles),
      FFabrique(Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication,
                                                          Creer<TAttenteImmediateEssai>(), nullptr)) {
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
  return Creer<TInvocateurServiceInterlocuteur>(true, Moi(), ATypeDeClient, Partenaire->GetId(),
                                                Creer<TAttenteImmediateEssai>(), nullptr);
}

void TFauxInterlocuteurServi::Router(const Requete& ARequete) {
  TFauxInterlocuteurServi& cible = *Partenaire;
  // A callback message: to the pending responses of the side that passed the callback.
  if ((ARequete.Autorisations & kAutCallback) != 0) {
    cible.Reponses->Repondre(ARequete.IdEchange, ARequete.Indice, cible.GetContexteSerialisation(),
                             ARequete.Parametres, ARequete.Autorisations);
    return;
  }
  const Guid appelant = cible.FIdAppelant;
  cible.FIdAppelant = ARequete.Source;
  TBytes reponse;
  std::unique_ptr<Exception> echec;
  try {
    reponse = cible.Liste.InvoquerService(ARequete.Service, ARequete.Indice, ARequete.Parametres, ARequete.Annexes,
                                          nullptr, cible.GetContexteSerialisation(), ARequete.Autorisations);
  } catch (const Exception& e) {
    echec = std::make_unique<Exception>(e.Message());
  }
  cible.FIdAppelant = appelant;
  if (ARequete.IdEchange == 0) return;
  if (echec) Reponses->RepondreException(ARequete.IdEchange, std::move(echec));
  else Reponses->Repondre(ARequete.IdEchange, -1, GetContexteSerialisation(), reponse, ARequete.Autorisations);
}

void RelierFaux(TFauxInterlocuteurServi& A, TFauxInterlocuteurServi& B) {
  A.Partenaire = &B;
  B.Partenaire = &A;
}

}  // namespace orv::essais
