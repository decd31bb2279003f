// The interlocutor: the router every request, response and notification between the console's
// objects and its servers goes through. It owns its identity (identifiers, roles, endpoint
// descriptor), its routing table (target identifier → local object, next hop, itinerary), the
// local services it publishes (its proxy list) and the exchanges it waits for (its pending
// responses). A message handed to Transmettre is checked and decoded, then executed here or passed
// to the next hop the table names.
//
// An image is an interlocutor created with the image flag: it stands for a distant interlocutor,
// and callers reach the distant services through its proxies (PreparerProxies).
//
// Life cycle: built active. An active interlocutor holds itself through its own route (and its
// neighbours through theirs): its owner ends it with Fermer (or SetActif(false)), which withdraws
// every route and lets it go once the last reference is dropped.
//
// Everything here runs on the GUI thread, one call at a time, without locks.
//
//   Ref<TInterlocuteur> a = Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false);
//   Ref<TInterlocuteur> b = Creer<TInterlocuteur>(true, 0x1u, nullptr, nullptr, false);
//   RelierInterlocuteurs(a->Moi(), b->Moi());   // each can now reach the other's services
//   ...
//   a->Fermer(); b->Fermer();
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/AvecGestionDonneesAnnexes.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/FormatSerialisation.h"

namespace orv {

// A request or response could not be routed: "Routage impossible vers {…}" (unknown target) or
// "Routage impossible depuis {…}" (unknown source of a request that expects a response).
class ERoutageImpossible : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ERoutageImpossible, EExceptionSerialisable)
};

// The same for a message that arrived from a channel: answered to the peer, never shown.
class ERoutageImpossibleSilencieux : public ERoutageImpossible {
  ORV_EXCEPTION_SERIALISABLE(ERoutageImpossibleSilencieux, ERoutageImpossible)
};

// "Routage impossible vers {…}", "Routage impossible depuis {…}": the silent class when
// AAutorisations holds kAutArriveeParMessage.
[[noreturn]] void ErreurRoutageVers(const Guid& AIdCible, uint32_t AAutorisations);
[[noreturn]] void ErreurRoutageDepuis(const Guid& AIdSource, uint32_t AAutorisations);

// A notification that reached an image before its proxies were ready.
struct TypeNotificationCSEnAttente {
  Guid GuidService;
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  uint32_t Autorisations = 0;
};

// A source whose requests are refused until TickcountMax (LireTickCount), with Raison.
struct TypeBlocageInterlocuteur {
  Guid IdSource;
  uint64_t TickcountMax = 0;
  String Raison;
};
inline constexpr uint64_t kBlocageSansFin = 0x7FFFFFFFFFFFFFFFull;

// The subscribers of an interlocutor, called in their order. GetDiffuseur answers
// IAbonneInterlocuteur: each call reaches every subscriber, and the first failure skips the
// rest and goes on to the caller. Built auto-free.
class TAbonnesInterlocuteur : public TObjetInterfacable, public IInvocateurMultiple, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonnesInterlocuteur, TObjetInterfacable, IInvocateurMultiple, IAbonneInterlocuteur)
public:
  explicit TAbonnesInterlocuteur(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // IInvocateurMultiple
  Ref<IInterface> GetDiffuseur() override { return Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(this)); }
  int32_t NombreAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) override;
  bool Retirer(const Ref<IInterface>& AAbonne) override;
  void Vider() override { FAbonnes.clear(); }
  void Suspendre() override { ++FSuspension; }
  void Reprendre() override {
    if (FSuspension > 0) --FSuspension;
  }

  // IAbonneInterlocuteur: broadcast; a subscriber that is no IAbonneInterlocuteur is skipped.
  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurVerificationContraintesApplicatives(const Guid& AIdInterlocuteurImage,
                                              std::unique_ptr<Exception>& AException) override;
  void SurAjoutIdentifiantImage(const Guid& AIdentifiant) override;
  void SurSuppressionIdentifiantImage(const Guid& AIdentifiant) override;
  void SurTrace(const String& AMessage) override;
  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) override;
  void SurEnvoiNotification(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible, uint32_t AAutorisations,
                            bool& AAutoriserEnvoi) override;
  void SurActivationConnecteur() override;
  void SurDesactivationConnecteur() override;

private:
  template <class F>
  void Diffuser(F&& AAppel);

  std::vector<Ref<IInterface>> FAbonnes;
  int32_t FSuspension = 0;
};

class TInterlocuteur : public TObjetInterfacable, public IInterlocuteur, public IAvecGestionDonneesAnnexes {
  ORV_CLASSE(TInterlocuteur, TObjetInterfacable, IIntermediaire, IInterlocuteur, IAvecGestionDonneesAnnexes)
public:
  // AConnecteur: any interface of the connector (taken as IConnecteurInterlocuteur), or nil.
  // AInfoProtection: an image keeps it; any other interlocutor builds its endpoint descriptor
  // from a copy of it. AFormat nil: TFSTout. AIdCible: the own identifier when not given.
  TInterlocuteur(bool AAutoLiberation, uint32_t ARoles, const Ref<IInterface>& AConnecteur,
                 const Ref<IRefJsonObject>& AInfoProtection, bool AIsolation,
                 std::optional<Guid> AIdOrigine = std::nullopt, TypeClasseFormatSerialisation AFormat = nullptr,
                 bool AEstImage = false, std::optional<Guid> AIdCible = std::nullopt,
                 std::optional<Guid> AIdDeclarant = std::nullopt);
  // Fermer, then the table, the invokers manager and the proxies.
  ~TInterlocuteur() override;

  // Activates the interlocutor once it is complete.
  void AfterConstruction() override;

  Ref<IInterlocuteur> Moi() { return Ref<IInterlocuteur>(static_cast<IInterlocuteur*>(this)); }

  // IIntermediaire
  Ref<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  // Dispatches one arriving message by its kind. Format failures and failures that must stop
  // the communication go on to the intermediary that delivered the message.
  void Transmettre(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                   uint32_t AAutorisations, const TBytes& ADonnees) override;

  // IInterlocuteur: identity and accessors
  uint32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return FListeProxies.get(); }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override {
    return FGestionnaireInvocateurs.get();
  }
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& AGestion) override {
    FGestionDonneesAnnexes = AGestion;
  }
  Ref<IContexteSerialisation> GetContexteSerialisationParent() override { return FContexteParent; }
  void SetContexteSerialisationParent(const Ref<IContexteSerialisation>& AContexte) override;
  // Built once from the parent, holding this interlocutor as the interface "Interlocuteur".
  Ref<IContexteSerialisation> GetContexteSerialisation() override;
  bool EstActif() override { return !FTable.empty(); }
  void SetActif(bool AActif) override;
  // An image shares the connector of the interlocutor that learned it, for its invoker factory
  // only: it neither shows nor drives it (its deactivation leaves the connector alone).
  Ref<IConnecteurInterlocuteur> GetConnecteur() override { return FEstImage ? nullptr : FConnecteur; }
  bool ConnecteurActif() override;
  void ActiverConnecteur(bool AActiver) override;
  Ref<IInterface> GetFabriqueInvocateurs() override {
    return FConnecteur ? FConnecteur->GetFabriqueInvocateurs() : nullptr;
  }
  bool EstImage() override { return FEstImage; }
  bool EstIsole() const { return FIsolation; }
  Guid GetIdOrigine() const { return FIdOrigine; }
  TypeClasseFormatSerialisation GetFormat() const { return FFormat; }
  Guid GetId() override { return FId; }
  Guid GetIdCible() override { return FIdCible; }
  Guid GetIdDeclarant() override { return FIdDeclarant; }
  Guid GetIdAppelant() override { return FIdAppelant; }
  int32_t GetIdEchangeAppelant() override { return FIdEchangeAppelant; }
  Guid GetIdCibleNotificationsExclusives() override { return FIdCibleNotificationsExclusives; }
  void SetIdCibleNotificationsExclusives(const Guid& AId) override { FIdCibleNotificationsExclusives = AId; }
  // In identifier order.
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override;
  std::vector<Guid> GetIdentifiantsImage() override { return {FIdentifiantsImage.begin(), FIdentifiantsImage.end()}; }
  Ref<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return FReponses; }
  Ref<IInvocateurMultiple> GetAbonnes() override { return Ref<IInvocateurMultiple>(FAbonnes.get()); }

  // IInterlocuteur: routes
  // One record per route; with AAjouterEtape this interlocutor's step is appended to each.
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>& AIntermediaire,
                                                              bool AAjouterEtape) override;
  // While active: unknown keys are added through ASource, provisional routes take the record's
  // itinerary, others are kept (with AVerifierCanal, a key still reached through another
  // intermediary is probed there and refused with the silent routing error); the news goes to
  // every other neighbour its isolation allows, never to the intermediary a route goes through;
  // then the sets are recomputed and the events raised. A failure undoes what was added.
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>& ASource, bool AVerifierCanal) override;
  // Routes whose target is no longer active, and the given keys whose route goes through ASource
  // (any route for nil), are removed; deactivation when the own target identifier is gone; then
  // the blocks are purged and the events raised.
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>& ASource) override;
  // The itinerary of the route to AIdentifiant (empty when there is none), its interlocutor
  // steps completed with the local objects the table knows them by.
  TypeItineraire GetItineraire(const Guid& AIdentifiant) override;
  // Declares the routes this interlocutor may tell AIntermediaire of (a new channel) to the
  // interlocutor at its other end, each with this interlocutor's step and the channel's.
  void DeclarerRoutes(const Ref<IIntermediaire>& AIntermediaire);

  // IInterlocuteur: routing
  void RouterRequete(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                     const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                     const TBytes& ADonneesAnnexes) override;
  void RouterReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange, uint32_t AAutorisations,
                     uint8_t AStatut, const TBytes& ADonnees) override;
  void RouterCleChiffrement(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur,
                            const TBytes& AMateriau) override;
  void RouterFermetureCanal(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur) override;
  bool AutoriserEnvoiNotification(const Guid& AIdCible, uint32_t AAutorisations) override;
  TBytes SerialiserException(const std::exception& AException) override;
  std::unique_ptr<Exception> DeserialiserException(const TBytes& ADonnees) override;
  void InterrompreAttenteReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                                 uint32_t AAutorisations, const String& AMessage) override;
  // AMinutes 0: no end.
  void BloquerInterlocuteur(const Guid& AIdSource, int32_t AMinutes, const String& ARaison) override;

  // IInterlocuteur: proxies of an image
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) override;
  void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) override;
  bool ProxiesPrets() override { return FEtatProxies == kProxiesPrets; }
  void ViderNotificationsEnAttente() override { FNotificationsEnAttente.clear(); }
  void VerifierContraintesApplicatives() override;
  TBytes GetDonneesAnnexes(uint32_t AAutorisations) override;
  void Fermer() override;

  // For the route declarations and the tests.
  const std::map<Guid, TypeInfoRoutageInterlocuteur>& Table() const { return FTable; }
  const std::vector<TypeBlocageInterlocuteur>& Blocages() const { return FBlocages; }
  size_t NombreNotificationsEnAttente() const { return FNotificationsEnAttente.size(); }

protected:
  static constexpr int32_t kProxiesAucun = 0;
  static constexpr int32_t kProxiesEnPreparation = 1;
  static constexpr int32_t kProxiesPrets = 2;

  std::map<Guid, TypeInfoRoutageInterlocuteur>& TableModifiable() { return FTable; }
  // After a change of the table: the related interlocutors (distinct targets other than this one,
  // by identifier) and the image identifiers (keys other than the own identifier that end here).
  void RecalculerEnsembles();
  // The events of the last changes: departures, then arrivals, on the subscribers of each
  // interlocutor concerned; image identifiers removed, then added, on this one's subscribers.
  void DeclencherEvenements();
  // Drops the ended blocks and those whose source is no longer a key of the table.
  void PurgerBlocages();

  // Arrival of the route messages; the payload is already read. A declaration is learned:
  // each distant interlocutor it names gets a local object (this one, the target of a known
  // route, or a new image linked to this one), echoes of this interlocutor's own declarations
  // that name an interlocutor it no longer knows are withdrawn, and everything it added is
  // undone when a step fails (the failure goes on). Nothing without intermediary.
  virtual void RecevoirDeclaration(const Ref<IIntermediaire>& ASource,
                                   const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ADeclaration);
  // Removes the named routes that go through ASource.
  virtual void RecevoirRetrait(const Ref<IIntermediaire>& ASource,
                               const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ARetrait);
  // Passes the probe on along the route of AIdCible, or answers a withdrawal naming it.
  virtual void RecevoirSondeRoute(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible,
                                  uint32_t AAutorisations);

private:
  // Refuses a request of AIdSource that a block names, dropping ended blocks.
  void VerifierBlocages(const Guid& AIdSource);
  // The local execution of a request that ends here; the response bytes when one is made.
  void ExecuterLocalement(const Guid& AIdSource, int32_t AIdEchange, uint32_t AAutorisations, const Guid& AGuidService,
                          int32_t AIndiceMethode, const TBytes& AParametres, const TBytes& ADonneesAnnexes,
                          bool AReponseAttendue, TBytes& AReponse);
  void ViderProxies();
  // The local object that stands for the interlocutor a declaration entry names: this one, the
  // target of the route under its IdCible or under its IdInterlocuteurOrig, or an image made
  // earlier for the same declaration; nil when there is none.
  Ref<IInterlocuteur> ObjetLocalDeclare(const TypeInfoInterlocuteurConnectePortable& AEntree,
                                        const std::vector<Ref<TInterlocuteur>>& AImages);

  uint32_t FRoles;
  Ref<IConnecteurInterlocuteur> FConnecteur;
  Ref<IRefJsonObject> FInfoProtection;
  bool FEstImage;
  bool FIsolation;
  Guid FIdOrigine;
  TypeClasseFormatSerialisation FFormat;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FGestionnaireInvocateurs;
  Ref<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  Guid FId;
  Guid FIdCible;
  Guid FIdDeclarant;
  Guid FIdAppelant;
  int32_t FIdEchangeAppelant = 0;
  Guid FIdCibleNotificationsExclusives;
  int32_t FEtatProxies = kProxiesAucun;
  std::vector<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  Ref<IContexteSerialisation> FContexteParent;
  Ref<IContexteSerialisation> FContexte;
  std::map<Guid, TypeInfoRoutageInterlocuteur> FTable;
  // Keyed by identifier, so that the events come in an order that does not depend on memory.
  std::map<Guid, Ref<IInterlocuteur>> FRelies;
  std::map<Guid, Ref<IInterlocuteur>> FReliesPrecedents;
  std::set<Guid> FIdentifiantsImage;
  std::set<Guid> FIdentifiantsImagePrecedents;
  Ref<IGestionnaireReponsesServicesInvocables> FReponses;
  Ref<TAbonnesInterlocuteur> FAbonnes;
  std::vector<TypeBlocageInterlocuteur> FBlocages;
};

}  // namespace orv
