/*
 * Carries messages between an interlocutor and one channel of a connector, as block frames or in
 * the legacy format, depending on the protocol version read at construction. Outgoing messages
 * enter by Transmettre, which sends them, groups them or puts them off until the connector calls
 * for deferred work; received frames are checked, decoded and handed to the interlocutor. FCanal
 * governs the whole life: once Deconnecter has set it to kAucunCanal, nothing more is sent or
 * received. A shared list holds each new intermediary until its first data or its disconnection.
 */
#include "comm/interlocutor/IntermediaireServiceCommunication.h"

#include <algorithm>
#include <utility>

#include "comm/interlocutor/Chaines_BlocsMessages.h"
#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

// ---- List of new intermediaries

void TListeNouveauxIntermediaires::Ajouter(const Ref<IIntermediaire>& AIntermediaire) {
  // Nil and duplicates are ignored, so one Retirer is enough to drop an intermediary.
  if (AIntermediaire && !Contient(AIntermediaire)) FListe.push_back(AIntermediaire);
}

bool TListeNouveauxIntermediaires::Retirer(const Ref<IIntermediaire>& AIntermediaire) {
  auto trouve = std::find(FListe.begin(), FListe.end(), AIntermediaire);
  if (trouve == FListe.end()) return false;
  // Released after it has left the list.
  const Ref<IIntermediaire> garde = std::move(*trouve);
  FListe.erase(trouve);
  return true;
}

bool TListeNouveauxIntermediaires::Contient(const Ref<IIntermediaire>& AIntermediaire) const {
  return std::find(FListe.begin(), FListe.end(), AIntermediaire) != FListe.end();
}

void TListeNouveauxIntermediaires::Vider() {
  // The list is emptied through a local, so an intermediary destroyed by the clear can call
  // Retirer on this list and find it already empty.
  std::vector<Ref<IIntermediaire>> liste = std::move(FListe);
  FListe.clear();
  liste.clear();
}

// ---- Delegates

class TIntermediaireServiceCommunication::TDelegueAbonneCommunicationPourIntermediaire : public TObjetInterfacable,
                                                                                         public IAbonneCommunication {
  ORV_CLASSE(TDelegueAbonneCommunicationPourIntermediaire, TObjetInterfacable, IAbonneCommunication)
public:
  explicit TDelegueAbonneCommunicationPourIntermediaire(
      Ref<TReferenceIndirecte<TIntermediaireServiceCommunication>> AReference)
      : TObjetInterfacable(true), FReference(std::move(AReference)) {}

  // Activation, opening, errors and traces are left to the interlocutor's own delegate, which
  // subscribes to the same connector.
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(THandleCanal, const String&) override {}
  void TraiterFermetureCanal(THandleCanal ACanal) override {
    if (auto* cible = FReference->Get()) {
      // Disconnecting removes the intermediary from the new list and from the routes, which may
      // hold its last references; this one keeps it alive until the call returns.
      const Ref<IIntermediaire> garde = cible->Moi();
      cible->TraiterFermetureCanal(ACanal);
    }
  }
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) override {
    if (auto* cible = FReference->Get()) {
      const Ref<IIntermediaire> garde = cible->Moi();
      cible->TraiterEnvoiDonnees(ACanal, AIdEchange);
    }
  }
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) override {
    if (auto* cible = FReference->Get()) {
      const Ref<IIntermediaire> garde = cible->Moi();
      cible->TraiterReceptionDonnees(ACanal, ADonnees);
    }
  }
  void TraiterErreur(THandleCanal, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}

private:
  Ref<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
};

class TIntermediaireServiceCommunication::TDelegueAbonneDemandesDiffereesPourIntermediaire
    : public TObjetInterfacable,
      public IAbonneServiceAvecDemandesDifferees {
  ORV_CLASSE(TDelegueAbonneDemandesDiffereesPourIntermediaire, TObjetInterfacable, IAbonneServiceAvecDemandesDifferees)
public:
  explicit TDelegueAbonneDemandesDiffereesPourIntermediaire(
      Ref<TReferenceIndirecte<TIntermediaireServiceCommunication>> AReference)
      : TObjetInterfacable(true), FReference(std::move(AReference)) {}

  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    if (auto* cible = FReference->Get()) {
      const Ref<IIntermediaire> garde = cible->Moi();
      cible->ExecuterDemandesDifferees(AOption);
    }
  }
  void VerifierInactivite() override {
    if (auto* cible = FReference->Get()) {
      const Ref<IIntermediaire> garde = cible->Moi();
      cible->VerifierInactivite();
    }
  }

private:
  Ref<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
};

// ---- Life

TIntermediaireServiceCommunication::TIntermediaireServiceCommunication(
    const Ref<IInterlocuteur>& AInterlocuteur, const Ref<TListeNouveauxIntermediaires>& AListeNouveaux,
    const Ref<IConnecteurServiceCommunication>& AConnecteur, THandleCanal ACanal, const String& ANomCanal,
    SourceTickCount AHorloge)
    : TObjetInterfacable(true),
      FInterlocuteur(AInterlocuteur),
      FListeNouveaux(AListeNouveaux),
      FConnecteur(AConnecteur),
      FCanal(ACanal),
      FVersion(AConnecteur->GetVersionProtocole()),
      FHorloge(AHorloge ? AHorloge : &LireTickCount) {
  // A descriptor that does not parse is an empty object; one that is no object, none.
  try {
    FInfoProtection = RefJsonObjectDepuisTexte(ANomCanal);
  } catch (const Exception&) {
    FInfoProtection = nullptr;
  }
  // Legacy frames are built without source or target. The peer therefore gets a generated
  // identity, and its requests are addressed to the interlocutor's own.
  if (FVersion == kVersionProtocoleHerite) {
    FIdInterlocuteur = FInterlocuteur->GetId();
    FIdPair = CreateGUID();
  }
  // Both delegates share this reference, so emptying it once silences the two together.
  FReference = Creer<TReferenceIndirecte<TIntermediaireServiceCommunication>>(this);
  FDelegueCommunication =
      Ref<IAbonneCommunication>(Creer<TDelegueAbonneCommunicationPourIntermediaire>(FReference).get());
  FDelegueDemandes = Ref<IAbonneServiceAvecDemandesDifferees>(
      Creer<TDelegueAbonneDemandesDiffereesPourIntermediaire>(FReference).get());
}

void TIntermediaireServiceCommunication::AfterConstruction() {
  // The list's reference outlives the creator's local one and keeps the intermediary alive while
  // no route refers to it yet.
  if (FListeNouveaux) FListeNouveaux->Ajouter(Moi());
  if (const Ref<IInvocateurMultiple> abonne = FConnecteur->GetAbonne()) abonne->Ajouter(FDelegueCommunication, false);
  if (const Ref<IInvocateurMultiple> demandes = FConnecteur->GetAbonneDemandesDifferees())
    demandes->Ajouter(FDelegueDemandes, false);
  TObjetInterfacable::AfterConstruction();
}

TIntermediaireServiceCommunication::~TIntermediaireServiceCommunication() {
  // Delegates called from here on do nothing.
  FReference->Set(nullptr);
  if (FCanal == kAucunCanal) return;
  // The two steps are guarded separately, so that a failed closing request does not prevent the
  // disconnection and nothing is thrown out of the destructor.
  try {
    if (FConnecteur) FConnecteur->DemanderFermetureCanal(FCanal, String(), gecPonctuelle);
  } catch (...) {
  }
  try {
    Deconnecter();
  } catch (...) {
  }
}

void TIntermediaireServiceCommunication::RafraichirActivite() {
  // Zero means that VerifierInactivite has not run yet; until it starts the clock, activity is not
  // recorded.
  if (FDerniereActivite != 0) FDerniereActivite = FHorloge();
}

// ---- Sending

void TIntermediaireServiceCommunication::Transmettre(const Ref<IIntermediaire>&, const Guid& AIdSource,
                                                     const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                                                     const TBytes& ADonnees) {
  if (FCanal == kAucunCanal) {
    // On a closed channel, a message that may be lost vanishes silently; for others the caller is
    // told by an exception.
    if (AAutorisations & kAutPeutEtrePerdu) return;
    throw Exception(String(RS_CanalFerme));
  }
  if (!FCles.Cle1Definie() && (AAutorisations & kAutNotification) && (AAutorisations & kAutIgnorerSansCle1)) return;
  if (AAutorisations & kAutReflechir) {
    // The message does not go to the channel. It is kept until ExecuterDemandesDifferees hands it
    // back to the interlocutor, which avoids re-entering the interlocutor from within this call.
    FEchangesARenvoyer.push_back({AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees});
    FConnecteur->DemanderExecutionDifferee(oedExecuterApresTraitements);
    return;
  }
  TBytes trame;
  if (FVersion == kVersionProtocoleBlocs) {
    // The block is built with the keys as they stand now, even if it is sent later with a group.
    TBytes bloc = ConstruireBloc(FCles, AAutorisations, AIdSource, AIdCible, AIdEchange, ADonnees);
    if (AAutorisations & kAutGroupe) {
      FBlocsEnAttente.push_back(std::move(bloc));
      FConnecteur->DemanderExecutionDifferee(oedExecuterAvantTraitements);
      return;
    }
    if (FBlocsEnAttente.empty()) {
      trame = ConstruireTrameBloc(FVersion, bloc);
    } else {
      // Waiting blocks leave ahead of this one in the same frame, which keeps the order of the
      // calls: with A and B waiting, sending C gives one frame A, B, C.
      FBlocsEnAttente.push_back(std::move(bloc));
      std::vector<TBytes> blocs = std::move(FBlocsEnAttente);
      FBlocsEnAttente.clear();
      trame = ConstruireTrameBlocs(FVersion, blocs);
    }
  } else if (FVersion == kVersionProtocoleHerite) {
    // False means that there is nothing to put on the channel, because the message was answered
    // locally or dropped.
    if (!ConstruireMessageHerite(AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees, trame)) return;
  } else {
    ErreurFormatDonneesRecues();
  }
  RafraichirActivite();
  // A closing message travels as exchange -1, by which TraiterEnvoiDonnees recognises it once sent
  // and then closes the channel.
  FConnecteur->DemanderEnvoiDonnees(FCanal, trame, (AAutorisations & kAutFermetureCanal) ? -1 : AIdEchange);
}

bool TIntermediaireServiceCommunication::ConstruireMessageHerite(const Guid& AIdSource, const Guid& AIdCible,
                                                                 int32_t AIdEchange, uint32_t AAutorisations,
                                                                 const TBytes& ADonnees, TBytes& ATrame) {
  if (AAutorisations & kAutDeclaration) {
    // The legacy peer declares nothing: it is declared here, as one interlocutor without roles.
    TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
    declaration.IdInterlocuteurDeclarant = FIdPair;
    TypeInfoInterlocuteurConnectePortable pair;
    pair.Identifiant = FIdPair;
    pair.IdCible = FIdPair;
    pair.IdInterlocuteurOrig = FIdPair;
    declaration.Infos.push_back(std::move(pair));
    // Handed to the interlocutor as if the peer had sent it, with the target, exchange number and
    // flags of the message being processed.
    if (const Ref<IInterlocuteur> interlocuteur = FInterlocuteur)
      interlocuteur->Transmettre(Moi(), FIdPair, AIdCible, AIdEchange, AAutorisations, EcrireDeclaration(declaration));
    return false;
  }
  if (AAutorisations & kAutRetrait) return false;
  if (AAutorisations & kAutRequete) {
    // A legacy reply names no target, so the latest requester is remembered here for
    // RecevoirTrameHeritee to address it.
    FDernierDemandeur = AIdSource;
    ATrame = ConstruireTrameHeritee(FCles, AAutorisations, AIdEchange, false, VersRequeteHeritee(ADonnees));
    return true;
  }
  if (AAutorisations & kAutReponse) {
    ATrame = ConstruireTrameHeritee(FCles, AAutorisations, AIdEchange, true, VersReponseHeritee(ADonnees));
    return true;
  }
  // A message with none of the four flags tested above has no legacy form.
  ErreurFormatDonneesRecues();
}

// ---- Deferred work

void TIntermediaireServiceCommunication::EnvoyerBlocsEnAttente() {
  // The blocks leave the member before the attempt, so a failed send drops them rather than
  // queueing them again. VerifierInactivite may call this with none waiting; the frame is then
  // built from an empty list.
  std::vector<TBytes> blocs = std::move(FBlocsEnAttente);
  FBlocsEnAttente.clear();
  try {
    TBytes trame = ConstruireTrameBlocs(FVersion, blocs);
    // Exchange 0 differs from -1, so the end of this send does not close the channel.
    FConnecteur->DemanderEnvoiDonnees(FCanal, trame, 0);
  } catch (...) {
  }
}

void TIntermediaireServiceCommunication::ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  if (AOption == oedExecuterAvantTraitements) {
    if (FBlocsEnAttente.empty() || FCanal == kAucunCanal) return;
    RafraichirActivite();
    EnvoyerBlocsEnAttente();
    return;
  }
  // Taken out first: an exchange reflected again during the loop goes into the emptied member and
  // waits for another pass instead of disturbing the iteration.
  std::vector<TypeParamEchangeARenvoyer> echanges = std::move(FEchangesARenvoyer);
  FEchangesARenvoyer.clear();
  for (const TypeParamEchangeARenvoyer& echange : echanges) {
    // Read again at each turn, because a delivery can disconnect this object and set
    // FInterlocuteur to nil, which ends the loop.
    const Ref<IInterlocuteur> interlocuteur = FInterlocuteur;
    if (!interlocuteur) break;
    try {
      // Source and target change places: exchange 7 from A to B comes back as exchange 7 from B to
      // A. Without the removal of kAutReflechir it could be put off again. A failure affects this
      // exchange only.
      interlocuteur->Transmettre(Moi(), echange.IdCible, echange.IdSource, echange.IdEchange,
                                 echange.Autorisations & ~kAutReflechir, echange.Donnees);
    } catch (...) {
    }
  }
}

void TIntermediaireServiceCommunication::VerifierInactivite() {
  if (FCanal == kAucunCanal) return;
  const uint64_t maintenant = FHorloge();
  // The first check only starts the clock, so a full delay must pass before anything is sent for
  // inactivity.
  if (FDerniereActivite == 0) {
    FDerniereActivite = maintenant;
    return;
  }
  // With the last activity at 1000 and a delay D, the first check at 1000 + D or later sends a
  // frame.
  if (maintenant - FDerniereActivite < kDelaiInactiviteCanalMs) return;
  // Restarted before the send, so that a failure is followed by another full delay and not by an
  // attempt at the very next check.
  FDerniereActivite = maintenant;
  EnvoyerBlocsEnAttente();
}

// ---- Receiving

void TIntermediaireServiceCommunication::TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) {
  // The connector's events are not sorted by channel, so those of other channels are filtered out
  // here. An empty buffer means that an earlier subscriber has emptied it.
  if (ACanal != FCanal || FCanal == kAucunCanal || ADonnees.empty()) return;
  // Leaving the new list and disconnecting both release references to this object, so one is held
  // to the end.
  const Ref<IIntermediaire> garde = Moi();
  RafraichirActivite();
  if (FSansDonnees) {
    // The first data counts as acceptance by the peer: from here on Deconnecter no longer reports
    // a rejected connection.
    FSansDonnees = false;
    if (FListeNouveaux) FListeNouveaux->Retirer(garde);
  }
  // The caller's buffer is left empty, so subscribers called afterwards find nothing to handle.
  const TBytes trame = std::move(ADonnees);
  ADonnees.clear();
  try {
    // A frame starts with its version on four bytes, lowest first, and it must equal the
    // connector's: 02 01 00 00 reads as 258. The size is tested first so that no byte is read past
    // the end.
    if (trame.size() < 4 || static_cast<int32_t>(trame[0] | trame[1] << 8 | trame[2] << 16 |
                                                 static_cast<uint32_t>(trame[3]) << 24) != FVersion)
      ErreurFormatDonneesRecues();
    if (FVersion == kVersionProtocoleBlocs)
      RecevoirTrameBlocs(trame);
    else if (FVersion == kVersionProtocoleHerite)
      RecevoirTrameHeritee(trame);
    else
      ErreurFormatDonneesRecues();
  } catch (const std::exception& e) {
    // An exception from decoding or from the interlocutor's handling ends the channel, and the
    // rest of the frame is given up. FCanal is tested again because the delivery may already have
    // disconnected this object; Deconnecter runs even if the closing request fails.
    try {
      if (FCanal != kAucunCanal && FConnecteur)
        FConnecteur->DemanderFermetureCanal(FCanal, MessageDe(e), gecIncompatibilite);
    } catch (...) {
    }
    try {
      Deconnecter();
    } catch (...) {
    }
  }
}

void TIntermediaireServiceCommunication::RecevoirTrameBlocs(std::span<const uint8_t> ATrame) {
  for (const std::span<const uint8_t> bloc : DecouperTrameBlocs(ATrame)) {
    // A notification that may be lost, enciphered with a key 1 this end has not set yet, is
    // skipped rather than ending a working channel.
    if (bloc.size() > 4 && !FCles.Cle1Definie()) {
      // The flags are the block's first word, lowest byte first, and can be read before
      // deciphering. A block marked kAutCle2 is not skipped.
      const uint32_t mot = bloc[0] | bloc[1] << 8 | bloc[2] << 16 | static_cast<uint32_t>(bloc[3]) << 24;
      if ((mot & kAutNotification) && !(mot & kAutCle2)) continue;
    }
    TypeMessageBloc message = LireBloc(FCles, bloc);
    // Read again for each block: if delivering one disconnects this object, the remaining blocks
    // are dropped.
    const Ref<IInterlocuteur> interlocuteur = FInterlocuteur;
    if (!interlocuteur) return;
    interlocuteur->Transmettre(Moi(), message.IdSource, message.IdCible, message.IdEchange, message.Autorisations,
                               message.Donnees);
  }
}

void TIntermediaireServiceCommunication::RecevoirTrameHeritee(std::span<const uint8_t> ATrame) {
  TypeTrameHeritee trame = LireTrameHeritee(FCles, ATrame);
  uint32_t autorisations = trame.Autorisations | kAutCle2;
  Guid cible;
  TBytes donnees;
  // The kind of frame supplies the missing target: a reply goes to the last requester, a request
  // to the interlocutor itself. The source is the peer's generated identity in both cases.
  if (trame.Reponse) {
    autorisations |= kAutReponse;
    cible = FDernierDemandeur;
    donnees = DepuisReponseHeritee(trame.Clair);
  } else {
    autorisations |= kAutRequete;
    cible = FIdInterlocuteur;
    donnees = DepuisRequeteHeritee(trame.Clair);
  }
  if (const Ref<IInterlocuteur> interlocuteur = FInterlocuteur)
    interlocuteur->Transmettre(Moi(), FIdPair, cible, trame.IdEchange, autorisations, donnees);
}

// ---- Closing

void TIntermediaireServiceCommunication::TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) {
  if (ACanal != FCanal || FCanal == kAucunCanal || AIdEchange != -1) return;
  const Ref<IIntermediaire> garde = Moi();
  // Closing is requested first, because Deconnecter clears both the channel and the connector that
  // the request needs.
  FConnecteur->DemanderFermetureCanal(FCanal, String(RS_FermetureNegocieeCanal), gecPonctuelle);
  Deconnecter();
}

void TIntermediaireServiceCommunication::TraiterFermetureCanal(THandleCanal ACanal) {
  if (ACanal != FCanal || FCanal == kAucunCanal) return;
  const Ref<IIntermediaire> garde = Moi();
  // No closing request is made, since the connector itself is announcing the closure.
  Deconnecter();
}

void TIntermediaireServiceCommunication::FermerCanal() {
  if (FCanal == kAucunCanal) return;
  // This only asks. The state stays as it is until the connector reports the closure to
  // TraiterFermetureCanal.
  FConnecteur->DemanderFermetureCanal(FCanal, String(), gecPonctuelle);
}

void TIntermediaireServiceCommunication::Deconnecter() {
  if (FCanal == kAucunCanal) return;
  // Marked closed before the other steps, so that calls coming back into this object find no
  // channel and a nested Deconnecter returns at once.
  FCanal = kAucunCanal;
  FBlocsEnAttente.clear();
  FEchangesARenvoyer.clear();
  if (const Ref<IConnecteurServiceCommunication> connecteur = std::move(FConnecteur)) {
    if (const Ref<IInvocateurMultiple> abonne = connecteur->GetAbonne()) abonne->Retirer(FDelegueCommunication);
    if (const Ref<IInvocateurMultiple> demandes = connecteur->GetAbonneDemandesDifferees())
      demandes->Retirer(FDelegueDemandes);
  }
  FConnecteur = nullptr;
  // From here the delegates have no target, even if the connector still holds them.
  FReference->Set(nullptr);
  const Ref<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
  FInterlocuteur = nullptr;
  if (!interlocuteur) return;
  const Ref<IIntermediaire> moi = Moi();
  // The routes through this channel go, whatever happens to the rest of the disconnection.
  try {
    interlocuteur->RetirerInterlocuteursConnectes(interlocuteur->GetInterlocuteursConnectes(nullptr, false), moi);
  } catch (...) {
  }
  // A channel lost before any data arrived is reported to the subscribers as a connection rejected
  // by the remote process, with the same false that TraiterErreurCanal passes for gecPonctuelle.
  if (FSansDonnees) {
    FSansDonnees = false;
    try {
      if (const Ref<IInvocateurMultiple> abonnes = interlocuteur->GetAbonnes())
        if (const Ref<IAbonneInterlocuteur> diffuseur = Interroger<IAbonneInterlocuteur>(abonnes->GetDiffuseur()))
          diffuseur->SurErreur(interlocuteur, String(RS_ConnexionRejeteeParProcessusDistant), false);
    } catch (...) {
    }
    // Outside the try, so the list lets go even when a subscriber throws; moi still holds the
    // object meanwhile.
    if (FListeNouveaux) FListeNouveaux->Retirer(moi);
  }
}

}  // namespace orv
