/*
 * Links an interlocutor to one connector through a delegate that holds only an indirect reference
 * to it. Each channel opened while the interlocutor is active yields an intermediary, to which the
 * routes are declared at once; activation, traces and errors go on to the subscribers'
 * broadcaster. Closing empties the indirect reference, so an event that arrives later no longer
 * finds the interlocutor.
 */
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"

#include <utility>

namespace orv {

class TInterlocuteurServiceCommunication::TDelegueAbonneCommunicationPourInterlocuteur : public TObjetInterfacable,
                                                                                         public IAbonneCommunication {
  ORV_CLASSE(TDelegueAbonneCommunicationPourInterlocuteur, TObjetInterfacable, IAbonneCommunication)
public:
  explicit TDelegueAbonneCommunicationPourInterlocuteur(
      Ref<TReferenceIndirecte<TInterlocuteurServiceCommunication>> AReference)
      : TObjetInterfacable(true), FReference(std::move(AReference)) {}

  void TraiterActivation() override {
    if (auto* cible = FReference->Get())
      if (IAbonneInterlocuteur* diffuseur = cible->Diffuseur()) diffuseur->SurActivationConnecteur();
  }
  void TraiterDesactivation() override {
    if (auto* cible = FReference->Get())
      if (IAbonneInterlocuteur* diffuseur = cible->Diffuseur()) diffuseur->SurDesactivationConnecteur();
  }
  void TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) override {
    if (auto* cible = FReference->Get()) {
      // Keeps the interlocutor alive while its routes are being declared, even if that work
      // releases the other references to it.
      const Ref<IInterlocuteur> garde = cible->Moi();
      cible->TraiterOuvertureCanal(ACanal, ANomCanal);
    }
  }
  void TraiterFermetureCanal(THandleCanal) override {}
  void TraiterEnvoiDonnees(THandleCanal, int32_t) override {}
  // Registered before any intermediary: data for an interlocutor that is gone or inactive is
  // emptied before an intermediary sees it.
  void TraiterReceptionDonnees(THandleCanal, TBytes& ADonnees) override {
    if (ADonnees.empty()) return;
    auto* cible = FReference->Get();
    // Emptying the buffer in place is what stops the data: an intermediary returns at once when it
    // is given an empty one.
    if (!cible || !cible->EstActif()) ADonnees.clear();
  }
  void TraiterErreur(THandleCanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    if (auto* cible = FReference->Get()) cible->TraiterErreurCanal(AMessage, AGravite);
  }
  void TraiterTrace(const String& ATrace) override {
    if (auto* cible = FReference->Get())
      if (IAbonneInterlocuteur* diffuseur = cible->Diffuseur()) diffuseur->SurTrace(ATrace);
  }

private:
  Ref<TReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
};

TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication(
    uint32_t ARoles, const Ref<IConnecteurServiceCommunication>& AConnecteur,
    const Ref<IRefJsonObject>& AInfoProtection, bool AIsolation, std::optional<Guid> AIdOrigine,
    TypeClasseFormatSerialisation AFormat)
    : TInterlocuteur(true, ARoles, Ref<IInterface>(AConnecteur.get()), AInfoProtection, AIsolation, AIdOrigine,
                     AFormat),
      FConnecteurService(AConnecteur),
      FListeNouveaux(Creer<TListeNouveauxIntermediaires>()),
      FReference(Creer<TReferenceIndirecte<TInterlocuteurServiceCommunication>>(this)) {
  // The delegate shares FReference, so a single Set(nullptr) cuts it off even if the connector
  // still holds it.
  FDelegue = Ref<IAbonneCommunication>(Creer<TDelegueAbonneCommunicationPourInterlocuteur>(FReference).get());
  if (FConnecteurService)
    if (const Ref<IInvocateurMultiple> abonne = FConnecteurService->GetAbonne()) abonne->Ajouter(FDelegue, false);
}

TInterlocuteurServiceCommunication::~TInterlocuteurServiceCommunication() {
  // No exception may leave a destructor. Fermer can fail before LibererConnecteur has emptied the
  // reference, which is why it is emptied again below.
  try {
    Fermer();
  } catch (...) {
  }
  FReference->Set(nullptr);
}

// The pointer owns nothing and may be nil, so callers test it and use it at once without storing
// it.
IAbonneInterlocuteur* TInterlocuteurServiceCommunication::Diffuseur() {
  const Ref<IInvocateurMultiple> abonnes = GetAbonnes();
  if (!abonnes) return nullptr;
  // The broadcaster is a part of the subscribers' object, which the interlocutor keeps.
  return Interroger<IAbonneInterlocuteur>(abonnes->GetDiffuseur()).get();
}

void TInterlocuteurServiceCommunication::TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) {
  if (!EstActif() || !FConnecteurService) return;
  // The intermediary enters FListeNouveaux and subscribes to the connector in its own
  // AfterConstruction; nothing more is registered here.
  const Ref<TIntermediaireServiceCommunication> intermediaire =
      Creer<TIntermediaireServiceCommunication>(Moi(), FListeNouveaux, FConnecteurService, ACanal, ANomCanal);
  try {
    DeclarerRoutes(intermediaire->Moi());
  } catch (const std::exception& e) {
    // A failed declaration costs this channel only. The connector is tested again because
    // declaring the routes may have led to Fermer, which sets it to nil.
    FListeNouveaux->Retirer(intermediaire->Moi());
    if (FConnecteurService) FConnecteurService->DemanderFermetureCanal(ACanal, MessageDe(e), gecPonctuelle);
  }
}

void TInterlocuteurServiceCommunication::TraiterErreurCanal(const String& AMessage,
                                                            TypeGraviteErreurCommunication AGravite) {
  if (IAbonneInterlocuteur* diffuseur = Diffuseur()) diffuseur->SurErreur(Moi(), AMessage, AGravite != gecPonctuelle);
}

void TInterlocuteurServiceCommunication::Fermer() {
  // The base closes while the connector is still attached. A second call is allowed:
  // LibererConnecteur returns as soon as it finds no connector.
  TInterlocuteur::Fermer();
  LibererConnecteur();
}

void TInterlocuteurServiceCommunication::LibererConnecteur() {
  // The local keeps the connector alive until Detacher has returned, while a nested call already
  // finds the member nil.
  const Ref<IConnecteurServiceCommunication> connecteur = std::move(FConnecteurService);
  FConnecteurService = nullptr;
  if (!connecteur) return;
  if (const Ref<IInvocateurMultiple> abonne = connecteur->GetAbonne()) abonne->Retirer(FDelegue);
  FReference->Set(nullptr);
  FListeNouveaux->Vider();
  connecteur->Detacher();
}

}  // namespace orv
