/*
 * Routes requests, responses, channel keys, closes and route declarations between identifiers,
 * using a table that gives the next hop of each. A nil next hop means the message ends here;
 * another local interlocutor is called directly, and a channel gets the message serialised through
 * Transmettre. What a channel delivers enters by Transmettre, is decoded there and joins the same
 * routing methods. A route change follows a fixed order: note the neighbours, change the table,
 * recompute the sets, tell the neighbours, then raise the events. SetActif(true) enters the own
 * route first, and deactivation withdraws the whole table.
 */
#include "comm/interlocutor/Interlocuteur.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ServiceGestionProxies.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// Restores the caller fields of a local execution when it ends, failure included.
class TRestaurationAppelant {
public:
  // The old values are copied here, before the caller overwrites the fields, so nested executions
  // unwind correctly. If a request from A with exchange 5 is running and one from B with exchange
  // 9 runs inside it, the fields return to A and 5 when the inner one ends.
  TRestaurationAppelant(Guid& AIdAppelant, int32_t& AIdEchange)
      : FIdAppelant(AIdAppelant), FIdEchange(AIdEchange), FAncienId(AIdAppelant), FAncienEchange(AIdEchange) {}
  ~TRestaurationAppelant() {
    FIdAppelant = FAncienId;
    FIdEchange = FAncienEchange;
  }
  // A copy would restore the same fields a second time, at a moment when they may belong to
  // another execution.
  TRestaurationAppelant(const TRestaurationAppelant&) = delete;
  TRestaurationAppelant& operator=(const TRestaurationAppelant&) = delete;

private:
  // The two references write straight into the interlocutor, which therefore has to outlive this
  // object. ExecuterLocalement is called with a reference to the interlocutor held.
  Guid& FIdAppelant;
  int32_t& FIdEchange;
  Guid FAncienId;
  int32_t FAncienEchange;
};

// The subscribers' broadcaster of an interlocutor, when it has one that answers their interface.
Ref<IAbonneInterlocuteur> DiffuseurDe(const Ref<IInterlocuteur>& AInterlocuteur) {
  // Nil at any of three stages: no interlocutor, no multicast invoker, or a broadcaster that does
  // not answer IAbonneInterlocuteur. DeclencherEvenements then skips that neighbour.
  if (!AInterlocuteur) return nullptr;
  const Ref<IInvocateurMultiple> abonnes = AInterlocuteur->GetAbonnes();
  return abonnes ? Interroger<IAbonneInterlocuteur>(abonnes->GetDiffuseur()) : nullptr;
}

// One entry of the isolation map: a next hop and the isolation groups it may hear of (all of
// them when Restriction is empty).
struct TypeEntreeIsolation {
  Ref<IIntermediaire> Intermediaire;
  // Without a value, the next hop hears of every route. A list that is present but holds no
  // element still restricts: FiltrerIsolation then lets through only the routes with a null group
  // or with the interlocutor's own origin group.
  std::optional<std::vector<Guid>> Restriction;
};

}  // namespace

// Does not return: both branches throw. Callers rely on it, since they use the table iterator
// right after the call without another test.
void ErreurRoutageVers(const Guid& AIdCible, uint32_t AAutorisations) {
  String message = Format(RS_RoutageImpossibleVers, {AIdCible.ToString()});
  if (AAutorisations & kAutArriveeParMessage) throw ERoutageImpossibleSilencieux(std::move(message));
  throw ERoutageImpossible(std::move(message));
}

// Raised for a request that expects a response while its source is not in the table, so that the
// response would have no way back. Like ErreurRoutageVers, it does not return.
void ErreurRoutageDepuis(const Guid& AIdSource, uint32_t AAutorisations) {
  String message = Format(RS_RoutageImpossibleDepuis, {AIdSource.ToString()});
  if (AAutorisations & kAutArriveeParMessage) throw ERoutageImpossibleSilencieux(std::move(message));
  throw ERoutageImpossible(std::move(message));
}

// ---- Subscribers

bool TAbonnesInterlocuteur::Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) {
  // Nil and already present subscribers are refused with false, so no one is called twice in a
  // broadcast. AEnTete puts the subscriber at the front, which makes it the first called by
  // Diffuser.
  if (!AAbonne || std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne) != FAbonnes.end()) return false;
  FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), AAbonne);
  return true;
}

bool TAbonnesInterlocuteur::Retirer(const Ref<IInterface>& AAbonne) { return std::erase(FAbonnes, AAbonne) != 0; }

// Calls AAppel on the subscribers in list order and skips those that do not answer
// IAbonneInterlocuteur. While FSuspension is above zero an event is dropped, not kept for later.
// An exception from one subscriber ends the broadcast and goes to the caller, so the following
// ones are not called.
template <class F>
void TAbonnesInterlocuteur::Diffuser(F&& AAppel) {
  if (FSuspension > 0) return;
  // A subscriber may subscribe or leave while it is called: the broadcast goes to those there
  // when it started.
  const std::vector<Ref<IInterface>> abonnes = FAbonnes;
  for (const Ref<IInterface>& abonne : abonnes)
    if (const Ref<IAbonneInterlocuteur> cible = Interroger<IAbonneInterlocuteur>(abonne)) AAppel(*cible);
}

void TAbonnesInterlocuteur::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurConnexion(AInterlocuteur); });
}
void TAbonnesInterlocuteur::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurDeconnexion(AInterlocuteur); });
}
// The same AException goes from one subscriber to the next: a later one sees what an earlier one
// left there and can replace it. VerifierContraintesApplicatives raises what remains at the end.
void TAbonnesInterlocuteur::SurVerificationContraintesApplicatives(const Guid& AIdInterlocuteurImage,
                                                                   std::unique_ptr<Exception>& AException) {
  Diffuser(
      [&](IAbonneInterlocuteur& AA) { AA.SurVerificationContraintesApplicatives(AIdInterlocuteurImage, AException); });
}
void TAbonnesInterlocuteur::SurAjoutIdentifiantImage(const Guid& AIdentifiant) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurAjoutIdentifiantImage(AIdentifiant); });
}
void TAbonnesInterlocuteur::SurSuppressionIdentifiantImage(const Guid& AIdentifiant) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurSuppressionIdentifiantImage(AIdentifiant); });
}
void TAbonnesInterlocuteur::SurTrace(const String& AMessage) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurTrace(AMessage); });
}
void TAbonnesInterlocuteur::SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurErreur(AInterlocuteur, AMessage, AFatale); });
}
// AAutoriserEnvoi is shared by the subscribers in turn, so the last one that writes it decides.
// One that has no opinion has to leave it as it is.
void TAbonnesInterlocuteur::SurEnvoiNotification(const Ref<IInterlocuteur>& AInterlocuteur, const Guid& AIdCible,
                                                 uint32_t AAutorisations, bool& AAutoriserEnvoi) {
  Diffuser([&](IAbonneInterlocuteur& AA) {
    AA.SurEnvoiNotification(AInterlocuteur, AIdCible, AAutorisations, AAutoriserEnvoi);
  });
}
void TAbonnesInterlocuteur::SurActivationConnecteur() {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurActivationConnecteur(); });
}
void TAbonnesInterlocuteur::SurDesactivationConnecteur() {
  Diffuser([&](IAbonneInterlocuteur& AA) { AA.SurDesactivationConnecteur(); });
}

// ---- Construction

TInterlocuteur::TInterlocuteur(bool AAutoLiberation, uint32_t ARoles, const Ref<IInterface>& AConnecteur,
                               const Ref<IRefJsonObject>& AInfoProtection, bool AIsolation,
                               std::optional<Guid> AIdOrigine, TypeClasseFormatSerialisation AFormat, bool AEstImage,
                               std::optional<Guid> AIdCible, std::optional<Guid> AIdDeclarant)
    : TObjetInterfacable(AAutoLiberation),
      FRoles(ARoles),
      FConnecteur(Interroger<IConnecteurInterlocuteur>(AConnecteur)),
      FEstImage(AEstImage),
      FIsolation(AIsolation),
      FIdOrigine(AIdOrigine.value_or(Guid())),
      FFormat(AFormat ? AFormat : TFSTout::Classe()),
      FListeProxies(std::make_unique<TListeProxiesServicesInvocables>()),
      FGestionnaireInvocateurs(CreerPossede<TGestionnaireInvocateursMultiplesCS>(false)),
      FId(CreateGUID()),
      FIdCible(AIdCible.value_or(FId)),
      FIdDeclarant(AIdDeclarant.value_or(Guid())),
      // An ordinary interlocutor's list holds its own local services: ready from the start.
      FEtatProxies(AEstImage ? kProxiesAucun : kProxiesPrets),
      FReponses(Creer<TGestionnaireReponsesServicesInvocables>(true)),
      FAbonnes(Creer<TAbonnesInterlocuteur>(true)) {
  // An image keeps the descriptor it was given, which RecevoirDeclaration takes from the declared
  // entry. An ordinary interlocutor has one made from its own FId and FRoles. Without AIdCible,
  // FIdCible equals FId; an image is given the remote identifier there and still has an FId of its
  // own.
  FInfoProtection = FEstImage ? AInfoProtection : CreerInfoProtectionInterlocuteur(AInfoProtection, FId, FRoles);
}

void TInterlocuteur::AfterConstruction() {
  // Activated before the object counts as built: the references taken meanwhile cannot free it.
  SetActif(true);
  TObjetInterfacable::AfterConstruction();
}

TInterlocuteur::~TInterlocuteur() {
  try {
    // Closing calls neighbours and the connector, which can throw. An exception leaving a
    // destructor would end the program, so it is only reported.
    Fermer();
  } catch (...) {
    SignalerErreurInterne(u"TInterlocuteur : échec de la fermeture");
  }
  // The table is already empty after a complete deactivation; this matters when Fermer failed
  // before reaching its own clear. The invoker manager then goes before the proxy list, the order
  // that ViderProxies also follows.
  FTable.clear();
  FGestionnaireInvocateurs.reset();
  FListeProxies.reset();
}

// ---- Accessors

void TInterlocuteur::SetContexteSerialisationParent(const Ref<IContexteSerialisation>& AContexte) {
  // The cached context was built on the former parent. Dropping it makes the next
  // GetContexteSerialisation build one on the new parent.
  FContexteParent = AContexte;
  FContexte = nullptr;
}

// Built at first use and then kept, as a child of FContexteParent in which this interlocutor is
// registered under the name "Interlocuteur". A new parent or a deactivation drops it, so a caller
// should ask for it again instead of keeping it.
Ref<IContexteSerialisation> TInterlocuteur::GetContexteSerialisation() {
  if (!FContexte) {
    Ref<TContexteSerialisation> contexte = Creer<TContexteSerialisation>(FContexteParent);
    contexte->SetInterface(u"Interlocuteur", Ref<IInterface>(static_cast<IInterlocuteur*>(this)));
    FContexte = Ref<IContexteSerialisation>(contexte.get());
  }
  return FContexte;
}

bool TInterlocuteur::ConnecteurActif() {
  const Ref<IConnecteurInterlocuteur> connecteur = GetConnecteur();
  return connecteur && connecteur->EstActif();
}

// Switching the connector on also activates the interlocutor, while switching it off leaves the
// interlocutor as it is. That difference lets SetActif(false) call ActiverConnecteur(false)
// without coming back to itself.
void TInterlocuteur::ActiverConnecteur(bool AActiver) {
  if (const Ref<IConnecteurInterlocuteur> connecteur = GetConnecteur()) connecteur->Activer(AActiver);
  if (AActiver) SetActif(true);
}

std::vector<Ref<IInterlocuteur>> TInterlocuteur::GetInterlocuteursRelies() {
  std::vector<Ref<IInterlocuteur>> resultat;
  resultat.reserve(FRelies.size());
  for (const auto& [id, relie] : FRelies) resultat.push_back(relie);
  return resultat;
}

// ---- Activation

void TInterlocuteur::SetActif(bool AActif) {
  // Asking for the current state does nothing, so ActiverConnecteur(true) on an active
  // interlocutor does not create the two services a second time.
  if (AActif == EstActif()) return;
  if (AActif) {
    // The own route: its nil intermediary is what makes RouterRequete execute a message here
    // instead of passing it on. It carries FIdOrigine as its isolation group and an empty
    // itinerary.
    FTable[FId] = TypeInfoRoutageInterlocuteur{Moi(), FIdOrigine, nullptr, {}, false};
    if (!FEstImage) {
      // Only an ordinary interlocutor offers these services from its list. The list of an image is
      // filled by PreparerProxies with the proxies of the remote side.
      Creer<TServiceGestionProxies>(true, *FListeProxies, FGestionnaireInvocateurs.get(), this, FFormat);
      Creer<TServiceVerificationContraintesApplicatives>(true, *FListeProxies, this);
    }
    return;
  }
  // Keeps the object alive until the end, whatever the routes held.
  const Ref<IInterlocuteur> garde = Moi();
  ViderProxies();
  // Lets PreparerProxies start again after a new activation, and tells one that is still running
  // that its work is no longer wanted.
  if (FEstImage) FEtatProxies = kProxiesAucun;
  FContexte = nullptr;
  // A nil source matches a route whatever its next hop, so the whole table is withdrawn. Local
  // neighbours are told; no withdrawal is sent over a channel in this case.
  RetirerInterlocuteursConnectes(GetInterlocuteursConnectes(nullptr, false), nullptr);
  // Cleared after the withdrawal, because DeclencherEvenements compares these two sets to find the
  // neighbours that have gone. Clearing FReliesPrecedents earlier would lose their SurDeconnexion.
  FRelies.clear();
  FReliesPrecedents.clear();
  FTable.clear();
  // With the table empty no response can be delivered here any more, so the response manager is
  // ended with the RS_CanalFerme text if it still holds something.
  if (!FReponses->EstVide()) FReponses->Terminer(0, true, String(RS_CanalFerme));
  ActiverConnecteur(false);
}

void TInterlocuteur::Fermer() {
  // Deactivation comes first because it still switches the connector off. Dropping the reference
  // before would leave the connector running.
  SetActif(false);
  FConnecteur = nullptr;
  FGestionDonneesAnnexes = nullptr;
}

void TInterlocuteur::ViderProxies() {
  FGestionnaireInvocateurs->ViderListeProxies();
  FListeProxies->Vider();
}

// ---- Sets and events

void TInterlocuteur::RecalculerEnsembles() {
  // Both sets are derived from FTable alone. With FId and G1 leading to this object and G2 and G3
  // to neighbour B, FRelies holds B once, under its own GetId, and FIdentifiantsImage holds G1.
  // The own identifier is not counted as an image identifier.
  IInterlocuteur* const moi = this;
  FRelies.clear();
  FIdentifiantsImage.clear();
  for (const auto& [id, route] : FTable) {
    if (!route.Cible) continue;
    if (route.Cible.get() != moi)
      FRelies.emplace(route.Cible->GetId(), route.Cible);
    else if (id != FId)
      FIdentifiantsImage.insert(id);
  }
}

void TInterlocuteur::DeclencherEvenements() {
  // The events are the differences between the sets of the last call and the present ones, so a
  // route change that alters neither set raises none.
  std::vector<Ref<IInterlocuteur>> partis;
  std::vector<Ref<IInterlocuteur>> arrives;
  for (const auto& [id, relie] : FReliesPrecedents)
    if (!FRelies.contains(id)) partis.push_back(relie);
  for (const auto& [id, relie] : FRelies)
    if (!FReliesPrecedents.contains(id)) arrives.push_back(relie);
  // The previous set is replaced before anyone is called. A subscriber that changes the routes
  // causes a nested call, which then compares with the new state and does not announce the same
  // neighbour twice.
  FReliesPrecedents = FRelies;
  std::vector<Guid> supprimes;
  std::vector<Guid> ajoutes;
  // set_difference needs both ranges sorted in the same order. With {a, b} before and {b, c} now,
  // a is removed and c is added.
  std::set_difference(FIdentifiantsImagePrecedents.begin(), FIdentifiantsImagePrecedents.end(),
                      FIdentifiantsImage.begin(), FIdentifiantsImage.end(), std::back_inserter(supprimes));
  std::set_difference(FIdentifiantsImage.begin(), FIdentifiantsImage.end(), FIdentifiantsImagePrecedents.begin(),
                      FIdentifiantsImagePrecedents.end(), std::back_inserter(ajoutes));
  FIdentifiantsImagePrecedents = FIdentifiantsImage;

  // Arrivals and departures go to the subscribers of the neighbour, with this interlocutor as the
  // argument. Changes of image identifiers go to this interlocutor's own subscribers.
  const Ref<IInterlocuteur> moi = Moi();
  for (const Ref<IInterlocuteur>& relie : partis)
    if (const Ref<IAbonneInterlocuteur> diffuseur = DiffuseurDe(relie)) diffuseur->SurDeconnexion(moi);
  for (const Ref<IInterlocuteur>& relie : arrives)
    if (const Ref<IAbonneInterlocuteur> diffuseur = DiffuseurDe(relie)) diffuseur->SurConnexion(moi);
  for (const Guid& id : supprimes) FAbonnes->SurSuppressionIdentifiantImage(id);
  for (const Guid& id : ajoutes) FAbonnes->SurAjoutIdentifiantImage(id);
}

// ---- Routes

namespace {

// The next hops of the table other than AExclu, each with the isolation groups it may hear of.
// Each comes once, in the order of the smallest route key that goes through it: the neighbours
// hear of a change in an order that depends neither on memory nor on the order routes came in.
std::vector<TypeEntreeIsolation> CarteIsolation(const std::map<Guid, TypeInfoRoutageInterlocuteur>& ATable,
                                                bool AIsolation, const Ref<IIntermediaire>& AExclu) {
  std::vector<TypeEntreeIsolation> carte;
  for (const auto& paire : ATable) {
    const TypeInfoRoutageInterlocuteur& route = paire.second;
    // Routes that end here have no next hop and give no entry. A nil AExclu excludes nothing.
    if (!route.Intermediaire || (AExclu && route.Intermediaire == AExclu)) continue;
    auto entree = std::find_if(carte.begin(), carte.end(), [&](const TypeEntreeIsolation& AEntree) {
      return AEntree.Intermediaire == route.Intermediaire;
    });
    // One route without a group lifts the restriction of its next hop for good. If hop C has
    // routes of groups g1, null and g2 in that order, its list starts as {g1}, is reset by the
    // second, and g2 is not added because no list is left.
    const bool sansRestriction = !AIsolation || route.IdIsolation.IsNull();
    if (entree == carte.end()) {
      carte.push_back({route.Intermediaire, std::nullopt});
      entree = std::prev(carte.end());
      if (!sansRestriction) entree->Restriction.emplace();
    } else if (sansRestriction) {
      entree->Restriction.reset();
    }
    if (!sansRestriction && entree->Restriction &&
        std::find(entree->Restriction->begin(), entree->Restriction->end(), route.IdIsolation) ==
            entree->Restriction->end())
      entree->Restriction->push_back(route.IdIsolation);
  }
  return carte;
}

TypeInfosInterlocuteursConnectes FiltrerIsolation(const TypeInfosInterlocuteursConnectes& AInfos,
                                                  const std::optional<std::vector<Guid>>& ARestriction,
                                                  const Guid& AIdOrigine) {
  // With the restriction {g1} and the origin group g0, routes of groups null, g0 and g1 pass and
  // one of group g2 does not.
  if (!ARestriction) return AInfos;
  TypeInfosInterlocuteursConnectes resultat;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (info.IdIsolation.IsNull() || info.IdIsolation == AIdOrigine ||
        std::find(ARestriction->begin(), ARestriction->end(), info.IdIsolation) != ARestriction->end())
      resultat.push_back(info);
  return resultat;
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant Portables(const Guid& ADeclarant,
                                                             const TypeInfosInterlocuteursConnectes& AInfos) {
  // The declarant is written once for the whole declaration. RecevoirDeclaration gives it to the
  // images it creates and, under isolation, uses it as the group of entries that carry none.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  declaration.IdInterlocuteurDeclarant = ADeclarant;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) declaration.Infos.push_back(VersPortable(info));
  return declaration;
}

}  // namespace

TypeInfosInterlocuteursConnectes TInterlocuteur::GetInterlocuteursConnectes(const Ref<IIntermediaire>& AIntermediaire,
                                                                            bool AAjouterEtape) {
  TypeInfosInterlocuteursConnectes resultat;
  for (const auto& [id, route] : FTable)
    resultat.push_back({id, route.Cible, route.IdIsolation, route.InfoItineraire, false});
  // The intermediary hears only of the groups of routes that already go through it. If none does
  // yet, the list of groups stays empty and only routes with a null group or the group FIdOrigine
  // remain.
  if (FIsolation && AIntermediaire) {
    std::vector<Guid> groupes;
    bool sansRestriction = false;
    for (const auto& [id, route] : FTable) {
      if (route.Intermediaire != AIntermediaire) continue;
      if (route.IdIsolation.IsNull())
        sansRestriction = true;
      else if (std::find(groupes.begin(), groupes.end(), route.IdIsolation) == groupes.end())
        groupes.push_back(route.IdIsolation);
    }
    if (!sansRestriction) resultat = FiltrerIsolation(resultat, groupes, FIdOrigine);
  }
  // Steps are appended on the way out, so an itinerary reads from the target towards the receiver.
  // The own route, empty in the table, leaves as one step; DeclarerRoutes then adds the channel
  // after it.
  if (AAjouterEtape)
    for (TypeInfoInterlocuteurConnecte& info : resultat)
      info.InfoItineraire.push_back(TypeInfoEtapeItineraire::EtapeInterlocuteur(Moi()));
  return resultat;
}

void TInterlocuteur::AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    const Ref<IIntermediaire>& ASource, bool AVerifierCanal) {
  if (!EstActif()) return;
  const Ref<IInterlocuteur> garde = Moi();
  // Taken before the table changes and without ASource, which is where these routes come from.
  const std::vector<TypeEntreeIsolation> carte = CarteIsolation(FTable, FIsolation, ASource);
  TypeInfosInterlocuteursConnectes nouveaux;
  try {
    for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
      auto route = FTable.find(info.Identifiant);
      if (route == FTable.end()) {
        FTable.emplace(info.Identifiant,
                       TypeInfoRoutageInterlocuteur{info.Cible, info.IdIsolation, ASource, info.InfoItineraire,
                                                    info.InfoItineraireProvisoire});
        nouveaux.push_back(info);
      } else if (route->second.InfoItineraireProvisoire) {
        // Only the itinerary and its flag are refined; the target and the next hop stay those of
        // the first declaration. The route counts as new, so that the neighbours receive the
        // better itinerary too.
        route->second.InfoItineraire = info.InfoItineraire;
        route->second.InfoItineraireProvisoire = info.InfoItineraireProvisoire;
        nouveaux.push_back(info);
      } else if (AVerifierCanal && route->second.Intermediaire && route->second.Intermediaire != ASource) {
        // Still reached through an older channel: probed, and this declaration refused for now.
        route->second.Intermediaire->Transmettre(Ref<IIntermediaire>(Moi()), FId, info.Identifiant, 0,
                                                 kAutMessageSondeRoute, TBytes());
        // The throw reaches the catch below, which takes back what this call had added. The probe
        // goes along the old route, and an interlocutor that no longer knows the target answers
        // with a withdrawal (RecevoirSondeRoute). Once that has removed the old route, a new
        // declaration can pass.
        throw ERoutageImpossibleSilencieux(String(RS_CanalPrecedentNonFerme));
      }
    }
    // This also ends the spreading in a ring of interlocutors: a declaration that comes round
    // again finds its routes known and final, and stops here.
    if (nouveaux.empty()) return;
    RecalculerEnsembles();
    const Ref<IIntermediaire> moi(Moi());
    for (const TypeEntreeIsolation& entree : carte) {
      TypeInfosInterlocuteursConnectes aPropager = FiltrerIsolation(nouveaux, entree.Restriction, FIdOrigine);
      // A provisional route that took the itinerary of another intermediary still goes through
      // its own: it is not declared back to it.
      std::erase_if(aPropager, [&](const TypeInfoInterlocuteurConnecte& AInfo) {
        auto route = FTable.find(AInfo.Identifiant);
        return route != FTable.end() && route->second.Intermediaire == entree.Intermediaire;
      });
      if (aPropager.empty()) continue;
      for (TypeInfoInterlocuteurConnecte& info : aPropager)
        info.InfoItineraire.push_back(TypeInfoEtapeItineraire::EtapeInterlocuteur(Moi()));
      // A local neighbour takes the records with their object references. It is told not to check
      // for an older channel, since that check belongs to the first declaration received on a
      // channel.
      if (const Ref<IInterlocuteur> voisin = Interroger<IInterlocuteur>(entree.Intermediaire)) {
        voisin->AjouterInterlocuteursConnectes(aPropager, moi, false);
      } else {
        for (TypeInfoInterlocuteurConnecte& info : aPropager)
          info.InfoItineraire.push_back(TypeInfoEtapeItineraire::EtapeIntermediaire(entree.Intermediaire));
        entree.Intermediaire->Transmettre(moi, FId, VoisinDirect, 0, kAutMessageDeclaration,
                                          EcrireDeclaration(Portables(FId, aPropager)));
      }
    }
    // Raised only after the neighbours have accepted the routes, so subscribers do not hear of a
    // connection that is then refused.
    DeclencherEvenements();
  } catch (...) {
    // The routes leave the table, and the withdrawal is passed on to neighbours that had already
    // accepted them. With a source given, a route that was only refined and goes through another
    // intermediary stays, because the withdrawal skips it.
    if (!nouveaux.empty()) RetirerInterlocuteursConnectes(nouveaux, ASource);
    throw;
  }
}

void TInterlocuteur::RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    const Ref<IIntermediaire>& ASource) {
  const Ref<IInterlocuteur> garde = Moi();
  // Computed before anything is erased: a neighbour whose last route is about to go would
  // otherwise be missing from the map and would not hear of the withdrawal.
  const std::vector<TypeEntreeIsolation> carte = CarteIsolation(FTable, FIsolation, ASource);
  IInterlocuteur* const moi = this;
  TypeInfosInterlocuteursConnectes retires;
  for (auto route = FTable.begin(); route != FTable.end();) {
    // Routes to other local objects that have become inactive leave on the same occasion, even
    // when AInfos does not name them. The own target is exempt, since this method also runs during
    // its own deactivation.
    if (route->second.Cible && route->second.Cible.get() != moi && !route->second.Cible->EstActif()) {
      retires.push_back({route->first, route->second.Cible, route->second.IdIsolation, {}, false});
      route = FTable.erase(route);
    } else {
      ++route;
    }
  }
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    auto route = FTable.find(info.Identifiant);
    // A source can withdraw only what is reached through it. If G now goes through channel 2, a
    // late withdrawal of G from channel 1 leaves it in place. A nil source has no such limit.
    if (route == FTable.end() || (ASource && route->second.Intermediaire != ASource)) continue;
    FTable.erase(route);
    retires.push_back(info);
  }
  if (retires.empty()) return;
  RecalculerEnsembles();
  const Ref<IIntermediaire> intermediaireMoi(Moi());
  for (const TypeEntreeIsolation& entree : carte) {
    const TypeInfosInterlocuteursConnectes aPropager = FiltrerIsolation(retires, entree.Restriction, FIdOrigine);
    if (aPropager.empty()) continue;
    // Local neighbours are always told. A channel gets a message only when the withdrawal came
    // from some intermediary, and not when the interlocutor withdraws its own table.
    if (const Ref<IInterlocuteur> voisin = Interroger<IInterlocuteur>(entree.Intermediaire))
      voisin->RetirerInterlocuteursConnectes(aPropager, intermediaireMoi);
    else if (ASource)
      entree.Intermediaire->Transmettre(intermediaireMoi, FId, VoisinDirect, 0, kAutMessageRetrait,
                                        EcrireDeclaration(Portables(FId, aPropager)));
  }
  // Without a route to its own target the interlocutor has no purpose left. For an ordinary one
  // that means its own route was removed; for an image, that its remote interlocutor was
  // withdrawn.
  if (!FTable.contains(FIdCible)) SetActif(false);
  PurgerBlocages();
  DeclencherEvenements();
}

TypeItineraire TInterlocuteur::GetItineraire(const Guid& AIdentifiant) {
  // Returns a copy, empty for an unknown identifier. Interlocutor steps that came over a channel
  // carry only an identifier, so their local object is looked up in the table when there is one.
  auto route = FTable.find(AIdentifiant);
  if (route == FTable.end()) return {};
  TypeItineraire itineraire = route->second.InfoItineraire;
  bool complete = false;
  for (TypeInfoEtapeItineraire& etape : itineraire) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    auto autre = FTable.find(etape.IDInterlocuteur);
    if (autre == FTable.end()) continue;
    etape.Interlocuteur = autre->second.Cible;
    complete = true;
  }
  // Written back only when a step was completed, which spares the next call the same search.
  if (complete) route->second.InfoItineraire = itineraire;
  return itineraire;
}

void TInterlocuteur::DeclarerRoutes(const Ref<IIntermediaire>& AIntermediaire) {
  if (!AIntermediaire) return;
  const Ref<IInterlocuteur> garde = Moi();
  TypeInfosInterlocuteursConnectes infos = GetInterlocuteursConnectes(AIntermediaire, true);
  const TypeInfoEtapeItineraire etape = TypeInfoEtapeItineraire::EtapeIntermediaire(AIntermediaire);
  for (TypeInfoInterlocuteurConnecte& info : infos) info.InfoItineraire.push_back(etape);
  // Addressed to the direct neighbour, whatever its identifier, with no exchange number. The word
  // 0x521 is 0x400 + 0x100 + 0x20 + 0x1: a compressed declaration under key 2 that waits for the
  // channel's next flush.
  AIntermediaire->Transmettre(Ref<IIntermediaire>(Moi()), FId, VoisinDirect, 0, kAutMessageDeclaration,
                              EcrireDeclaration(Portables(FId, infos)));
}

Ref<IInterlocuteur> TInterlocuteur::ObjetLocalDeclare(const TypeInfoInterlocuteurConnectePortable& AEntree,
                                                      const std::vector<Ref<TInterlocuteur>>& AImages) {
  // The search goes from the own target to the table, first by IdCible and then by the original
  // identifier, and last to the images made earlier in the same declaration. Those are not in the
  // table yet, so without the last step two entries for one remote interlocutor would give two
  // images. Nil tells the caller to create one.
  if (AEntree.IdInterlocuteurOrig == FIdCible) return Moi();
  for (const Guid& cle : {AEntree.IdCible, AEntree.IdInterlocuteurOrig}) {
    auto route = FTable.find(cle);
    if (route != FTable.end() && route->second.Cible) return route->second.Cible;
  }
  for (const Ref<TInterlocuteur>& image : AImages)
    if (image->GetIdCible() == AEntree.IdInterlocuteurOrig) return image->Moi();
  return nullptr;
}

void TInterlocuteur::RecevoirDeclaration(const Ref<IIntermediaire>& ASource,
                                         const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ADeclaration) {
  // A declaration names what lies behind one intermediary: without one it has no meaning.
  if (!ASource) return;
  const Ref<IInterlocuteur> garde = Moi();
  const Guid declarant = ADeclaration.IdInterlocuteurDeclarant;
  TypeInfosInterlocuteursConnectes routes;
  std::vector<Ref<TInterlocuteur>> images;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant echos;
  echos.IdInterlocuteurDeclarant = FId;
  for (const TypeInfoInterlocuteurConnectePortable& entree : ADeclaration.Infos) {
    Guid isolation = entree.IdIsolation;
    // Under isolation, entries without a group take the declarant as theirs, which keeps
    // declarants apart. If X and Y declare such routes over separate channels, the map entry of
    // Y's channel lists only group Y, and the routes of X are not passed to it.
    if (FIsolation && isolation.IsNull()) isolation = declarant;
    Ref<IInterlocuteur> objet = ObjetLocalDeclare(entree, images);
    if (!objet) {
      if (entree.IdInterlocuteurDeclarant == FId) {
        // This interlocutor declared it once, and no longer knows it: its declarant is told so.
        TypeInfoInterlocuteurConnectePortable echo = entree;
        echo.Identifiant = entree.IdInterlocuteurOrig;
        echo.IdCible = entree.IdInterlocuteurOrig;
        echos.Infos.push_back(std::move(echo));
        continue;
      }
      // The image takes the declared roles and descriptor, shares the connector, and targets the
      // original identifier. It is active as soon as it is built, with an FId of its own that the
      // remote side does not know yet.
      images.push_back(Creer<TInterlocuteur>(true, entree.Roles, Ref<IInterface>(FConnecteur), entree.InfoProtection,
                                             false, isolation, FFormat, true, entree.IdInterlocuteurOrig, declarant));
      objet = images.back()->Moi();
    }
    // Each entry gives two routes to the same object, one under the declared identifier and one
    // under the original identifier. The second is provisional, so a later declaration can supply
    // its itinerary. When both identifiers are equal and the first has an itinerary, the first is
    // entered and the second finds a final route and changes nothing.
    routes.push_back({entree.Identifiant, objet, isolation, entree.InfoItineraire, entree.InfoItineraire.empty()});
    routes.push_back({entree.IdInterlocuteurOrig, objet, isolation, {}, true});
  }
  try {
    if (!echos.Infos.empty())
      ASource->Transmettre(Ref<IIntermediaire>(Moi()), FId, VoisinDirect, 0, kAutMessageRetrait,
                           EcrireDeclaration(echos));
    if (!routes.empty()) {
      // Only the first declaration of a channel checks that its interlocutors are not still
      // reached through an older one.
      const bool verifierCanal = std::none_of(
          FTable.begin(), FTable.end(), [&](const auto& APaire) { return APaire.second.Intermediaire == ASource; });
      const TypeInfoEtapeItineraire etape = TypeInfoEtapeItineraire::EtapeIntermediaire(ASource);
      // The provisional flags were set above from the itineraries as declared. Adding this step
      // earlier would make each of them look non-empty.
      for (TypeInfoInterlocuteurConnecte& route : routes) route.InfoItineraire.push_back(etape);
      AjouterInterlocuteursConnectes(routes, ASource, verifierCanal);
    }
    for (const Ref<TInterlocuteur>& image : images) {
      // The table may have kept an older target, or the route may have gone again while the
      // neighbours were told. Only an image that its own route still leads to is linked; another
      // is deactivated at once.
      auto route = FTable.find(image->GetIdCible());
      if (image->EstActif() && route != FTable.end() && route->second.Cible == image->Moi())
        RelierInterlocuteurs(Moi(), image->Moi());
      else
        image->SetActif(false);
    }
  } catch (...) {
    // Undone as far as it can be; the first failure is the one that goes on.
    try {
      for (const Ref<TInterlocuteur>& image : images) image->SetActif(false);
      RetirerInterlocuteursConnectes(routes, ASource);
    } catch (...) {
    }
    throw;
  }
}

void TInterlocuteur::RecevoirRetrait(const Ref<IIntermediaire>& ASource,
                                     const TypeInfoInterlocuteursConnectesPortableEtDeclarant& ARetrait) {
  TypeInfosInterlocuteursConnectes retires;
  // The target and group are read from the local table, because a withdrawal may carry little more
  // than identifiers, as the one from RecevoirSondeRoute does. The group is needed to filter what
  // the neighbours hear. Unknown identifiers are skipped.
  for (const TypeInfoInterlocuteurConnectePortable& info : ARetrait.Infos) {
    auto route = FTable.find(info.Identifiant);
    if (route != FTable.end())
      retires.push_back({info.Identifiant, route->second.Cible, route->second.IdIsolation, {}, false});
  }
  if (!retires.empty()) RetirerInterlocuteursConnectes(retires, ASource);
}

void TInterlocuteur::RecevoirSondeRoute(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible,
                                        uint32_t AAutorisations) {
  // A probe follows the route of its target hop by hop, with its source and word unchanged. Where
  // the route ends it gets no answer: silence means that the target is still there.
  auto route = FTable.find(AIdCible);
  if (route != FTable.end()) {
    if (const Ref<IIntermediaire> suivant = route->second.Intermediaire)
      suivant->Transmettre(Ref<IIntermediaire>(Moi()), AIdSource, AIdCible, 0, AAutorisations, TBytes());
    return;
  }
  // The target is unknown here, so the sender is told to drop its route. Only the identifiers are
  // filled in, as RecevoirRetrait looks up the rest itself.
  if (!ASource) return;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait;
  retrait.IdInterlocuteurDeclarant = FId;
  TypeInfoInterlocuteurConnectePortable inconnu;
  inconnu.Identifiant = AIdCible;
  inconnu.IdCible = AIdCible;
  retrait.Infos.push_back(inconnu);
  ASource->Transmettre(Ref<IIntermediaire>(Moi()), FId, VoisinDirect, 0, kAutMessageRetrait,
                       EcrireDeclaration(retrait));
}

// ---- Arrival of a message

void TInterlocuteur::Transmettre(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible,
                                 int32_t AIdEchange, uint32_t AAutorisations, const TBytes& ADonnees) {
  const Ref<IInterlocuteur> garde = Moi();
  switch (GenreMessage(AAutorisations)) {
    case gmiDeclaration: RecevoirDeclaration(ASource, LireDeclaration(ADonnees)); break;
    case gmiRetrait: RecevoirRetrait(ASource, LireDeclaration(ADonnees)); break;
    case gmiSondeRoute: RecevoirSondeRoute(ASource, AIdSource, AIdCible, AAutorisations); break;
    case gmiRequete: {
      const TypeRequeteInterlocuteur requete = LireRequete(ADonnees);
      // The kind bit is removed because the same options serve for the answer, which gets
      // kAutReponse instead. The arrival mark is added only for the routing call and does not
      // travel back with the answer.
      const uint32_t autorisations = AAutorisations & ~kAutRequete;
      try {
        RouterRequete(AIdSource, AIdCible, AIdEchange, autorisations | kAutArriveeParMessage, requete.GuidService,
                      requete.IndiceMethode, requete.Parametres, requete.DonneesAnnexes);
      } catch (const ERoutageImpossible& e) {
        if (!ASource) throw;
        // Answered at once through the channel it came from: the table has no way back.
        const TypeReponseInterlocuteur reponse{1, SerialiserException(e)};
        // Source and target are swapped, as the answer speaks for the target. Status 1 tells
        // RouterReponse on the other side that the data is a serialised exception.
        ASource->Transmettre(Ref<IIntermediaire>(Moi()), AIdCible, AIdSource, AIdEchange, autorisations | kAutReponse,
                             EcrireReponse(reponse));
      }
      break;
    }
    case gmiReponse: {
      const TypeReponseInterlocuteur reponse = LireReponse(ADonnees);
      RouterReponse(AIdSource, AIdCible, AIdEchange, AAutorisations & ~kAutReponse, reponse.Statut, reponse.Donnees);
      break;
    }
    case gmiCleCanal: {
      const TypeCleCanalInterlocuteur cle = LireCleCanal(ADonnees);
      RouterCleChiffrement(AIdSource, AIdCible, cle.IdDetenteur, cle.Materiau);
      break;
    }
    case gmiFermetureCanal: RouterFermetureCanal(AIdSource, AIdCible, LireFermetureCanal(ADonnees)); break;
  }
}

// ---- Requests

void TInterlocuteur::VerifierBlocages(const Guid& AIdSource) {
  // Walked from the end, so that erasing does not disturb the indexes still to visit, and the
  // latest block of a source supplies the message. The walk stops at the first match; expired
  // entries before it wait for a later call.
  const uint64_t maintenant = LireTickCount();
  for (size_t i = FBlocages.size(); i-- > 0;) {
    if (FBlocages[i].TickcountMax <= maintenant) {
      FBlocages.erase(FBlocages.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (FBlocages[i].IdSource == AIdSource) throw Exception(FBlocages[i].Raison);
  }
}

void TInterlocuteur::PurgerBlocages() {
  const uint64_t maintenant = LireTickCount();
  // A block also ends when its source leaves the table, since withdrawals call this after updating
  // the routes.
  std::erase_if(FBlocages, [&](const TypeBlocageInterlocuteur& ABlocage) {
    return ABlocage.TickcountMax <= maintenant || !FTable.contains(ABlocage.IdSource);
  });
}

void TInterlocuteur::BloquerInterlocuteur(const Guid& AIdSource, int32_t AMinutes, const String& ARaison) {
  // Zero minutes blocks without an end. Five minutes gives the current tick plus 300000; a
  // negative value gives the current tick, which the next check already counts as expired. The
  // product is computed in 64 bits, as 40000 minutes would exceed a signed 32-bit number.
  uint64_t fin = kBlocageSansFin;
  // A negative duration has already ended.
  if (AMinutes != 0) fin = LireTickCount() + static_cast<uint64_t>(std::max(AMinutes, 0)) * 60000u;
  FBlocages.push_back({AIdSource, fin, ARaison});
}

void TInterlocuteur::ExecuterLocalement(const Guid& AIdSource, int32_t AIdEchange, uint32_t AAutorisations,
                                        const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                                        const TBytes& ADonneesAnnexes, bool AReponseAttendue, TBytes& AReponse) {
  // Checked before the caller fields change, so a refused request leaves them untouched.
  VerifierBlocages(AIdSource);
  TRestaurationAppelant restauration(FIdAppelant, FIdEchangeAppelant);
  FIdAppelant = AIdSource;
  FIdEchangeAppelant = AIdEchange;
  // A notification goes to the local invokers and gets no answer. While the proxies are not ready
  // it is queued with all its arguments, and PreparerProxies delivers it later.
  if (AAutorisations & kAutNotification) {
    if (FEtatProxies == kProxiesPrets)
      FGestionnaireInvocateurs->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                                FGestionDonneesAnnexes, FContexteParent, AAutorisations);
    else
      FNotificationsEnAttente.push_back({AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes, AAutorisations});
    return;
  }
  // A callback belongs to a call that is still waiting here under AIdEchange. Method index -1 ends
  // that wait; another index is handed to the response manager as a call.
  if (AAutorisations & kAutCallback) {
    if (AIndiceMethode == -1)
      FReponses->Terminer(AIdEchange, false, String());
    else
      FReponses->Repondre(AIdEchange, AIndiceMethode, Ref<IInterface>(GetContexteSerialisation().get()), AParametres,
                          AAutorisations);
    return;
  }
  TBytes resultat = FListeProxies->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                                   FGestionDonneesAnnexes, GetContexteSerialisation(), AAutorisations);
  // The method has run in either case; its result is dropped when nobody waits for it.
  if (AReponseAttendue) AReponse = std::move(resultat);
}

void TInterlocuteur::RouterRequete(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                                   uint32_t AAutorisations, const Guid& AGuidService, int32_t AIndiceMethode,
                                   const TBytes& AParametres, const TBytes& ADonneesAnnexes) {
  if (!EstActif()) throw Exception(String(RS_CanalFerme));
  // Exchange number 0 means that the sender keeps no wait, and kAutSansReponse gives one up
  // explicitly. In both cases a failure is not reported back either.
  const bool reponseAttendue = AIdEchange != 0 && (AAutorisations & kAutSansReponse) == 0;
  // Tested before the request moves on, so a method does not run when its result could not return.
  // It stands outside the try block: an error response would fail to reach the same source.
  if (reponseAttendue && !FTable.contains(AIdSource)) ErreurRoutageDepuis(AIdSource, AAutorisations);
  const Ref<IInterlocuteur> garde = Moi();
  uint8_t statut = 0;
  TBytes reponse;
  bool envoyer = false;
  try {
    auto trouvee = FTable.find(AIdCible);
    if (trouvee == FTable.end()) ErreurRoutageVers(AIdCible, AAutorisations);
    // Held: the table may change while the request is passed on or executed.
    const Ref<IIntermediaire> intermediaire = trouvee->second.Intermediaire;
    if (intermediaire) {
      // A local next hop gets the arguments as they are and answers for its own failures. Only a
      // channel needs the request serialised, with the kind bit put back into the word.
      if (const Ref<IInterlocuteur> suivant = Interroger<IInterlocuteur>(intermediaire)) {
        suivant->RouterRequete(AIdSource, AIdCible, AIdEchange, AAutorisations, AGuidService, AIndiceMethode,
                               AParametres, ADonneesAnnexes);
      } else {
        intermediaire->Transmettre(Ref<IIntermediaire>(Moi()), AIdSource, AIdCible, AIdEchange,
                                   AAutorisations | kAutRequete,
                                   EcrireRequete(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes));
      }
    } else {
      // A key that ends here without being the own identifier (an image identifier) is no target.
      if (AIdCible != FId) ErreurRoutageVers(AIdCible, AAutorisations & ~kAutArriveeParMessage);
      ExecuterLocalement(AIdSource, AIdEchange, AAutorisations, AGuidService, AIndiceMethode, AParametres,
                         ADonneesAnnexes, reponseAttendue, reponse);
      // Notifications and callbacks get no success response, even when they carry an exchange
      // number. A failure of one can still be answered by the handler below.
      envoyer = reponseAttendue && (AAutorisations & (kAutNotification | kAutCallback)) == 0;
    }
  } catch (const std::exception& e) {
    // Some exceptions demand that communication stop. They go on to the caller instead of becoming
    // an ordinary error response.
    if (ExigeArretCommunication(e)) throw;
    if (!reponseAttendue) return;
    statut = 1;
    reponse = SerialiserException(e);
    envoyer = true;
  }
  // Source and target are swapped for the way back. Sent outside the try block, so that a failure
  // here is not turned into a second response to the same exchange.
  if (envoyer) RouterReponse(AIdCible, AIdSource, AIdEchange, AAutorisations, statut, reponse);
}

// ---- Responses, keys, closes

void TInterlocuteur::RouterReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                                   uint32_t AAutorisations, uint8_t AStatut, const TBytes& ADonnees) {
  if (!EstActif()) throw Exception(String(RS_CanalFerme));
  const Ref<IInterlocuteur> garde = Moi();
  try {
    auto trouvee = FTable.find(AIdCible);
    if (trouvee == FTable.end()) {
      // A response to be turned back whose target has gone turns back here: the interruption of
      // a call to an interlocutor that vanished meanwhile still reaches the waiting caller.
      if (AAutorisations & kAutReflechir)
        RouterReponse(AIdCible, AIdSource, AIdEchange, AAutorisations & ~kAutReflechir, AStatut, ADonnees);
      return;
    }
    // The reference keeps the next hop alive during the call, even if the route is withdrawn
    // meanwhile.
    const Ref<IIntermediaire> intermediaire = trouvee->second.Intermediaire;
    if (intermediaire) {
      if (const Ref<IInterlocuteur> suivant = Interroger<IInterlocuteur>(intermediaire)) {
        suivant->RouterReponse(AIdSource, AIdCible, AIdEchange, AAutorisations, AStatut, ADonnees);
      } else {
        intermediaire->Transmettre(Ref<IIntermediaire>(Moi()), AIdSource, AIdCible, AIdEchange,
                                   AAutorisations | kAutReponse, EcrireReponse(AStatut, ADonnees));
      }
      return;
    }
    if (AIdCible != FId) return;
    // The response has reached its target and turns back to its source. The bit is cleared first,
    // so it turns only once.
    if (AAutorisations & kAutReflechir) {
      RouterReponse(AIdCible, AIdSource, AIdEchange, AAutorisations & ~kAutReflechir, AStatut, ADonnees);
      return;
    }
    // A non-zero status means that the data holds a serialised exception, whose ownership passes
    // to the response manager. For a success the index -1 marks the final response, where a
    // callback gives a method index.
    if (AStatut != 0) {
      std::unique_ptr<Exception> erreur;
      try {
        erreur = DeserialiserException(ADonnees);
      } catch (const std::exception& e) {
        // An error this side cannot read (a class it does not know) still ends the caller's wait.
        erreur = std::make_unique<Exception>(MessageDe(e));
      }
      FReponses->RepondreException(AIdEchange, std::move(erreur));
    } else
      FReponses->Repondre(AIdEchange, -1, Ref<IInterface>(GetContexteSerialisation().get()), ADonnees, AAutorisations);
  } catch (...) {
    // A response that cannot be routed or delivered is lost.
  }
}

void TInterlocuteur::RouterCleChiffrement(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur,
                                          const TBytes& AMateriau) {
  // An inactive interlocutor is reported to the caller; later failures are swallowed by the
  // handler at the end.
  if (!EstActif()) throw Exception(String(RS_CanalFerme));
  const Ref<IInterlocuteur> garde = Moi();
  try {
    auto trouvee = FTable.find(AIdCible);
    if (trouvee == FTable.end() || !trouvee->second.Intermediaire) return;
    const Ref<IIntermediaire> intermediaire = trouvee->second.Intermediaire;
    if (const Ref<IInterlocuteur> suivant = Interroger<IInterlocuteur>(intermediaire)) {
      suivant->RouterCleChiffrement(AIdSource, AIdCible, AIdDetenteur, AMateriau);
    } else if (AIdDetenteur == FId) {
      // On a path A, channel 1, B, channel 2, C, a key sent from A to C with B as the holder
      // crosses channel 1 as a message, and B then sets it on channel 2. An intermediary without
      // the channel interface is left alone.
      if (const Ref<IIntermediaireCommunication> canal = Interroger<IIntermediaireCommunication>(intermediaire))
        canal->DefinirCleChiffrement(AMateriau);
    } else {
      intermediaire->Transmettre(Ref<IIntermediaire>(Moi()), AIdSource, AIdCible, 0, kAutMessageCleCanal,
                                 EcrireCleCanal({AIdDetenteur, AMateriau}));
    }
  } catch (...) {
  }
}

void TInterlocuteur::RouterFermetureCanal(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur) {
  if (!EstActif()) throw Exception(String(RS_CanalFerme));
  const Ref<IInterlocuteur> garde = Moi();
  try {
    // Follows the route in the way RouterCleChiffrement does: interlocutors before the holder pass
    // the order on, and the holder closes its channel towards the target instead of sending
    // anything over it. A target that is unknown or ends here has no channel to close.
    auto trouvee = FTable.find(AIdCible);
    if (trouvee == FTable.end() || !trouvee->second.Intermediaire) return;
    const Ref<IIntermediaire> intermediaire = trouvee->second.Intermediaire;
    if (const Ref<IInterlocuteur> suivant = Interroger<IInterlocuteur>(intermediaire)) {
      suivant->RouterFermetureCanal(AIdSource, AIdCible, AIdDetenteur);
    } else if (AIdDetenteur == FId) {
      if (const Ref<IIntermediaireCommunication> canal = Interroger<IIntermediaireCommunication>(intermediaire))
        canal->FermerCanal();
    } else {
      intermediaire->Transmettre(Ref<IIntermediaire>(Moi()), AIdSource, AIdCible, 0, kAutMessageFermetureCanal,
                                 EcrireFermetureCanal(AIdDetenteur));
    }
  } catch (...) {
  }
}

bool TInterlocuteur::AutoriserEnvoiNotification(const Guid& AIdCible, uint32_t AAutorisations) {
  bool autoriser = true;
  // An exclusive notification goes only to the chosen target, or to any target while none is
  // chosen. Subscribers are asked only when this test passes, so they can refuse a sending but
  // cannot bring back one refused here.
  if ((AAutorisations & kAutNotificationExclusive) && !FIdCibleNotificationsExclusives.IsNull())
    autoriser = AIdCible == FIdCibleNotificationsExclusives;
  if (autoriser) FAbonnes->SurEnvoiNotification(Moi(), AIdCible, AAutorisations, autoriser);
  return autoriser;
}

TBytes TInterlocuteur::SerialiserException(const std::exception& AException) {
  return SerialiserExceptionInterlocuteur(GetContexteSerialisation(), AException);
}

std::unique_ptr<Exception> TInterlocuteur::DeserialiserException(const TBytes& ADonnees) {
  return DeserialiserExceptionInterlocuteur(GetContexteSerialisation(), ADonnees);
}

void TInterlocuteur::InterrompreAttenteReponse(const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                                               uint32_t AAutorisations, const String& AMessage) {
  // The error response sets out from the waiting caller towards the called interlocutor with
  // kAutReflechir, and comes back to the caller from there, or from the point where the target is
  // no longer known. It thus travels the path of the call and ends the wait as a failure.
  const EInterruptionAttenteReponse interruption(AMessage);
  RouterReponse(AIdSource, AIdCible, AIdEchange, AAutorisations | kAutReflechir, 1, SerialiserException(interruption));
}

// ---- Proxies of an image

void TInterlocuteur::PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) {
  // Only an active image without proxies goes further. An ordinary interlocutor is ready from its
  // construction and returns here.
  if (FEtatProxies != kProxiesAucun || !EstActif()) return;
  const Ref<IInterlocuteur> garde = Moi();
  // Set before the remote side is contacted: a nested call then returns at once, and notifications
  // that arrive meanwhile are queued by ExecuterLocalement.
  FEtatProxies = kProxiesEnPreparation;
  std::vector<TypeNotificationCSEnAttente> attente;
  try {
    const Ref<IFabriqueInvocateursInterlocuteurs> fabrique =
        Interroger<IFabriqueInvocateursInterlocuteurs>(GetFabriqueInvocateurs());
    if (!fabrique) throw Exception(String(RS_FabriqueInvocateursAbsente));
    const Ref<IInvocateurService> invocateur = fabrique->CreerInvocateur(Moi(), FIdCible, 0, 0);
    // While the list is being filled there is no manager of additional data, so GetDonneesAnnexes
    // returns an empty result. The new manager takes effect once the filling has succeeded.
    FGestionDonneesAnnexes = nullptr;
    Ref<IGestionDonneesAnnexes> gestion;
    RemplirListeProxies(*FListeProxies, invocateur, FGestionnaireInvocateurs.get(), FFormat, gestion);
    FGestionDonneesAnnexes = gestion;
    if (FEtatProxies == kProxiesAucun) {
      // Released or deactivated meanwhile.
      ViderProxies();
      return;
    }
    FEtatProxies = kProxiesPrets;
    if (AGestionnaire) AGestionnaire->AbonnerProxies(*FGestionnaireInvocateurs, apiProxyDelencheInvocateur);
    // The queue is emptied in one step before delivery. Notifications that arrive from now on find
    // the proxies ready and are executed directly.
    attente = std::exchange(FNotificationsEnAttente, {});
  } catch (...) {
    // Back to the starting state, so that a later call can try again. The queued notifications are
    // kept for it.
    FEtatProxies = kProxiesAucun;
    ViderProxies();
    throw;
  }
  // Each waiting notification is delivered as it would have been had it arrived now: its own
  // failure is dropped, and the others still run.
  for (const TypeNotificationCSEnAttente& notification : attente) {
    try {
      FGestionnaireInvocateurs->InvoquerService(notification.GuidService, notification.IndiceMethode,
                                                notification.Parametres, notification.DonneesAnnexes,
                                                FGestionDonneesAnnexes, FContexteParent, notification.Autorisations);
    } catch (const std::exception& e) {
      if (ExigeArretCommunication(e)) throw;
    }
  }
}

void TInterlocuteur::LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) {
  // The list of an ordinary interlocutor holds its own services and must not be emptied this way.
  // For an image, the subscriptions are removed while the proxies still exist, and the state tells
  // a preparation in progress to discard its result.
  if (!FEstImage) return;
  if (AGestionnaire) AGestionnaire->DesabonnerProxies(*FGestionnaireInvocateurs);
  FEtatProxies = kProxiesAucun;
  ViderProxies();
}

void TInterlocuteur::VerifierContraintesApplicatives() {
  std::unique_ptr<Exception> refus;
  // FIdAppelant is the source of the request being executed, set by ExecuterLocalement for its
  // duration.
  FAbonnes->SurVerificationContraintesApplicatives(FIdAppelant, refus);
  if (!refus) return;
  // The throw below copies only the Exception part, so a derived class would be lost. A
  // serialisable exception is therefore rethrown through its own method.
  if (auto* serialisable = dynamic_cast<EExceptionSerialisable*>(refus.get())) serialisable->Relancer();
  throw Exception(*refus);
}

TBytes TInterlocuteur::GetDonneesAnnexes(uint32_t AAutorisations) {
  if (!FGestionDonneesAnnexes) return TBytes();
  // Declared before the formatter, which is given its address, so the stream is destroyed after
  // it.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    FGestionDonneesAnnexes->EcrireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur),
                                                 static_cast<int32_t>(AAutorisations));
  } catch (const std::exception& e) {
    // The response manager is told how the writing ended: on failure with the error text, before
    // the exception goes on, and on success by OublierNouveauxIds below.
    FReponses->AbandonnerNouveauxIds(MessageDe(e));
    throw;
  }
  FReponses->OublierNouveauxIds();
  return flux.Bytes();
}

}  // namespace orv
