// The intermediary of one open channel of a communication service: the interlocutor hands it
// messages (Transmettre), it enciphers each into a block, groups blocks into frames and gives them
// to the connector; frames arriving on its channel are split, deciphered and handed back to the
// interlocutor. It also holds the channel's keys, runs the negotiated close, the keep-alive after
// 180 s without traffic and the legacy protocol 3 of old peers (one message per frame).
//
// Life: created by the interlocutor when its connector reports a new channel; held by the list of
// new intermediaries until its first data, then by the routes that go through it. Disconnected
// once (channel closed, close negotiated, receive failure, destruction): its routes are withdrawn
// and its delegates, registered with the connector, no longer reach it. A receive failure never
// leaves it: the channel is closed with gecIncompatibilite.
//
// Everything runs on the GUI thread, in the idle passes of the communication service.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/interlocutor/BlocsMessages.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/ReferenceIndirecte.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

class TIntermediaireServiceCommunication;

// The intermediaries of an interlocutor that have not received any data yet; they are held here
// and nowhere else until then.
class TListeNouveauxIntermediaires : public TObjetInterfacable {
  ORV_CLASSE(TListeNouveauxIntermediaires, TObjetInterfacable)
public:
  TListeNouveauxIntermediaires() : TObjetInterfacable(true) {}

  void Ajouter(const Ref<IIntermediaire>& AIntermediaire);
  // Whether it was there.
  bool Retirer(const Ref<IIntermediaire>& AIntermediaire);
  bool Contient(const Ref<IIntermediaire>& AIntermediaire) const;
  size_t Nombre() const { return FListe.size(); }
  // Lets every intermediary go (after the list is empty, so that their destruction finds it so).
  void Vider();

private:
  std::vector<Ref<IIntermediaire>> FListe;
};

// A message turned back to its source after the treatments of the turn (bit 0x40).
struct TypeParamEchangeARenvoyer {
  Guid IdSource;
  Guid IdCible;
  int32_t IdEchange = 0;
  uint32_t Autorisations = 0;
  TBytes Donnees;
};

// Without traffic for this long, a socket channel gets an empty frame.
inline constexpr uint64_t kDelaiInactiviteCanalMs = 180000;

class TIntermediaireServiceCommunication : public TObjetInterfacable, public IIntermediaireCommunication {
  ORV_CLASSE(TIntermediaireServiceCommunication, TObjetInterfacable, IIntermediaire, IIntermediaireCommunication)
public:
  // ANomCanal: the channel's JSON descriptor. AHorloge: the tick source (tests).
  TIntermediaireServiceCommunication(const Ref<IInterlocuteur>& AInterlocuteur,
                                     const Ref<TListeNouveauxIntermediaires>& AListeNouveaux,
                                     const Ref<IConnecteurServiceCommunication>& AConnecteur, THandleCanal ACanal,
                                     const String& ANomCanal, SourceTickCount AHorloge = nullptr);
  // A channel still open is closed (empty message), then disconnected.
  ~TIntermediaireServiceCommunication() override;
  // Joins the list of new intermediaries and subscribes to the connector.
  void AfterConstruction() override;

  Ref<IIntermediaire> Moi() { return Ref<IIntermediaire>(static_cast<IIntermediaireCommunication*>(this)); }

  // IIntermediaire
  Ref<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  // Sends one message. "Le canal de communication a été fermé." on a closed channel (except for
  // 0x2, dropped); the cipher's and the connector's failures go to the caller.
  void Transmettre(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                   uint32_t AAutorisations, const TBytes& ADonnees) override;

  // IIntermediaireCommunication
  void DefinirCleChiffrement(const TBytes& AMateriau) override { FCles.DefinirCle1(AMateriau); }
  void FermerCanal() override;

  // Channel events (through the delegate).
  void TraiterFermetureCanal(THandleCanal ACanal);
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange);
  // Reads the frame of this channel and empties ADonnees; never raises.
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees);
  // Deferred work (through the second delegate).
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  void VerifierInactivite();

  THandleCanal Canal() const { return FCanal; }
  int32_t VersionProtocole() const { return FVersion; }
  bool SansDonnees() const { return FSansDonnees; }
  size_t NombreBlocsEnAttente() const { return FBlocsEnAttente.size(); }
  // Legacy channels: the identifier that stands for the peer.
  Guid IdPair() const { return FIdPair; }

private:
  class TDelegueAbonneCommunicationPourIntermediaire;
  class TDelegueAbonneDemandesDiffereesPourIntermediaire;

  void Deconnecter();
  void RafraichirActivite();
  // Sends a frame of the pending blocks (possibly none) with exchange id 0; failures swallowed.
  void EnvoyerBlocsEnAttente();
  void RecevoirTrameBlocs(std::span<const uint8_t> ATrame);
  void RecevoirTrameHeritee(std::span<const uint8_t> ATrame);
  // Protocol 3: what a message becomes (nothing sent for 0x1 and 0x2).
  bool ConstruireMessageHerite(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                               const TBytes& ADonnees, TBytes& ATrame);

  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TListeNouveauxIntermediaires> FListeNouveaux;
  bool FSansDonnees = true;
  Ref<IConnecteurServiceCommunication> FConnecteur;
  THandleCanal FCanal;
  Ref<IRefJsonObject> FInfoProtection;
  int32_t FVersion;
  SourceTickCount FHorloge;
  TClesCanal FCles;
  Guid FIdInterlocuteur;
  Guid FIdPair;
  Guid FDernierDemandeur;
  std::vector<TBytes> FBlocsEnAttente;
  std::vector<TypeParamEchangeARenvoyer> FEchangesARenvoyer;
  uint64_t FDerniereActivite = 0;
  Ref<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
  Ref<IAbonneCommunication> FDelegueCommunication;
  Ref<IAbonneServiceAvecDemandesDifferees> FDelegueDemandes;
};

}  // namespace orv
