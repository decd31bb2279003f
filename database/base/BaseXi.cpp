/*
 * Manages a base made of tables, requests and the services around them. AjouterTable and
 * AjouterRequetes take ownership and hand out the shared extensions and cipher provider;
 * InitialiserTables then links everything, as the last step run by AfterConstruction. Changes are
 * announced through the publisher, which drops them while the base holds events back or an
 * inhibition is open. TraiterArticlesInitiaux lets managers fill tables and notes which ones grew,
 * and TSetupBaseXi sets services, context and transactions from outside.
 */
#include "database/base/BaseXi.h"

#include <algorithm>

#include "comm/services/Chaines_Services.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/Format.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

// --- TPublisherBaseXi ---

bool TPublisherBaseXi::EvenementsRetenus() { return FBase != nullptr && FBase->EstRetenue(); }

// Inhibitions nest: two calls here and two releases send one deactivation, at 0 to 1, and one
// activation, at 1 to 0. The calls must balance, since NotifierOperationXi publishes at a count of
// exactly 0.
void TPublisherBaseXi::InhiberEvenementsBase() {
  TPublisherParametresBase::InhiberEvenementsBase();
  if (++FCompteurInhibition == 1) ActivationEvenement({cRacineXics}, false);
}

void TPublisherBaseXi::DesinhiberEvenementsBase() {
  // The reverse order of InhiberEvenementsBase, so both activation messages fall inside the parent
  // class's own inhibition.
  if (--FCompteurInhibition == 0) ActivationEvenement({cRacineXics}, true);
  TPublisherParametresBase::DesinhiberEvenementsBase();
}

void TPublisherBaseXi::NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                             StringView ANomParametre, void* AArg) {
  // A notification that arrives while the base holds events is dropped here, not queued.
  if (EvenementsRetenus()) return;
  try {
    TPublisherParametresBase::NotifierParametreBase(AParametreBase, AOperation, ANomParametre, AArg);
  } catch (...) {
    // A subscriber's failure does not concern the change that is published.
  }
}

// A null ATable subscribes to the operations of all tables. The same method is accepted once per
// table; a second attempt returns false and changes nothing.
bool TPublisherBaseXi::Abonner(const TypeCallbackNotificationXi& ACallback, TXiClientServeur_* ATable) {
  std::vector<TypeCallbackNotificationXi>& liste = FCallbacks[ATable];
  for (const TypeCallbackNotificationXi& c : liste) {
    if (c.MemeMethode(ACallback)) return false;
  }
  liste.push_back(ACallback);
  return true;
}

// ATable must be the key used in Abonner: a subscription made under null is not removed by naming
// a table. An emptied list leaves the map, so Abonnes returns null for it again.
bool TPublisherBaseXi::Desabonner(const TypeCallbackNotificationXi& ACallback, TXiClientServeur_* ATable) {
  auto i = FCallbacks.find(ATable);
  if (i == FCallbacks.end()) return false;
  auto& liste = i->second;
  auto c = std::find_if(liste.begin(), liste.end(),
                        [&](const TypeCallbackNotificationXi& AAutre) { return AAutre.MemeMethode(ACallback); });
  if (c == liste.end()) return false;
  liste.erase(c);
  if (liste.empty()) FCallbacks.erase(i);
  return true;
}

// The pointer leads into FCallbacks, so it must not be kept across a change of subscriptions.
const std::vector<TypeCallbackNotificationXi>* TPublisherBaseXi::Abonnes(TXiClientServeur_* ATable) const {
  auto i = FCallbacks.find(ATable);
  return i == FCallbacks.end() ? nullptr : &i->second;
}

// The table's own subscribers are called first, then those of all tables. A method subscribed
// under both keys is called twice. The articles are passed as plain pointers, so the caller must
// keep them alive during the call.
void TPublisherBaseXi::NotifierOperationXi(TXiClientServeur_* ATable, TypeOperation AOperation,
                                           std::vector<uint32_t> ANumeros, std::vector<const void*> AArticles) {
  if (EvenementsRetenus() || FCompteurInhibition != 0) return;
  const TypeOperationXi operation{AOperation, ATable, std::move(ANumeros), std::move(AArticles)};
  // Copies of the lists: a callback may subscribe or unsubscribe.
  std::vector<TypeCallbackNotificationXi> appels;
  // For a null table, the list under the null key is the one added below; without this test its
  // subscribers would be called twice.
  if (ATable != nullptr) {
    if (const auto* liste = Abonnes(ATable)) appels = *liste;
  }
  if (const auto* tous = Abonnes(nullptr)) appels.insert(appels.end(), tous->begin(), tous->end());
  for (const TypeCallbackNotificationXi& appel : appels) {
    try {
      appel.Appel(operation);
    } catch (...) {
      // The other subscribers are still served.
    }
  }
}

// --- TRequetesXi ---

String TRequetesXi::DechiffrerChaine(const TypeChaineChiffree& AValeur) const {
  // The provider is dereferenced without a test, so the requests must have gone through
  // AjouterRequetes, which sets it.
  return AValeur.DechiffrerAvecFournisseur(*FFournisseurChiffreurs);
}

// --- TGestionArticlesInitiauxEtCommandes ---

std::vector<int32_t> TGestionArticlesInitiauxEtCommandes::NoterNombresArticles() const {
  // Counts are stored by table index, the same index NoterTablesAgrandies uses to compare them.
  std::vector<int32_t> nombres;
  nombres.reserve(static_cast<size_t>(FBase->NombreTables()));
  for (int32_t i = 0; i < FBase->NombreTables(); ++i) nombres.push_back(FBase->GetTableParIndice(i)->NombreArticles());
  return nombres;
}

void TGestionArticlesInitiauxEtCommandes::NoterTablesAgrandies(const std::vector<int32_t>& ANombres) {
  // The shorter of the two lengths keeps both lookups in range if the number of tables has changed
  // in between.
  const int32_t n = std::min(FBase->NombreTables(), static_cast<int32_t>(ANombres.size()));
  for (int32_t i = 0; i < n; ++i) {
    TXiClientServeur_* table = FBase->GetTableParIndice(i);
    // The net count decides: 5 to 7 notes the class, while 5 to 5 does not, even if one article
    // was added and another removed.
    if (table->NombreArticles() > ANombres[static_cast<size_t>(i)]) FClasses.Ajouter(table->ClassType());
  }
}

// --- TBaseXi ---

TBaseXi::TBaseXi(int32_t AOptions)
    : TObjetInterfacable(false),
      FExtensions(std::make_unique<TDictionnaireExtensions>()),
      FObjetsParClasse(std::make_unique<TDictionnaireObjetParClasse>()),
      FGestionnairesArticlesInitiaux(
          std::make_unique<std::map<const ClassInfo*, Ref<IGestionnaireArticlesInitiaux>>>()),
      FTablesParClasse(std::make_unique<std::unordered_map<const ClassInfo*, TXiClientServeur_*>>()),
      FOptions(AOptions),
      FObjetsTransactionnels(std::make_unique<TListeObjetsTransactionnels>()),
      FAssocGenres(std::make_unique<TAssocParGenreValeurEtTable>()),
      FPublisher(std::make_unique<TPublisherBaseXi>(this)),
      FFournisseurChiffreurs(Creer<TChiffreurBase>(true)) {}

// The order is explicit because members point to each other: requests go before tables, the class
// index before the tables it points to, and FAssocGenres after both tables and requests, which
// were given plain pointers to it.
TBaseXi::~TBaseXi() {
  FExtensions->Vider();
  FExtensions.reset();
  FObjetsParClasse.reset();
  FGestionnairesArticlesInitiaux.reset();
  FObjetsTransactionnels.reset();
  FRequetes.clear();
  FTablesParClasse.reset();
  // Later tables reference earlier ones: they go first.
  while (!FTables.empty()) FTables.pop_back();
  FParametresBase.clear();
  FPublisher.reset();
  FAssocGenres.reset();
}

// These steps run after construction, as a virtual call made in the constructor would stop at this
// class. InitialiserTables comes last because it walks the tables and requests that the earlier
// steps create.
void TBaseXi::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  AvantCreationTables();
  CreerTables();
  CreerAssociations();
  CreerRequetes();
  CreerRequetesVisu();
  InitialiserTables();
}

// The order of calls sets the index used by GetTableParIndice and, reversed, the order of
// destruction, so a referenced table must be added before those that reference it. A second table
// of the same class would replace the first in the class index, though both stay in FTables.
TXiClientServeur_* TBaseXi::AjouterTable(std::unique_ptr<TXiClientServeur_> ATable) {
  TXiClientServeur_* table = ATable.get();
  FTables.push_back(std::move(ATable));
  (*FTablesParClasse)[table->ClassType()] = table;
  table->SetExtensions(FExtensions.get());
  table->SetFournisseurChiffreurs(FFournisseurChiffreurs);
  return table;
}

TRequetesXi* TBaseXi::AjouterRequetes(std::unique_ptr<TRequetesXi> ARequetes) {
  TRequetesXi* requetes = ARequetes.get();
  FRequetes.push_back(std::move(ARequetes));
  requetes->SetExtensions(FExtensions.get());
  requetes->SetFournisseurChiffreurs(FFournisseurChiffreurs);
  // The objects are moved into the base's own list, the one DemarrerTransaction passes on; null
  // entries are skipped.
  for (auto& objet : requetes->GetObjetsTransactionnels()) {
    if (objet) FObjetsTransactionnels->Ajouter(std::move(objet));
  }
  return requetes;
}

TXiClientServeur_* TBaseXi::GetTableParIndice(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= NombreTables()) throw EListError(Format(SListIndexError, {AIndice}));
  return FTables[static_cast<size_t>(AIndice)].get();
}

// Looks up the exact class, so asking for a parent class does not find a derived table; callers
// must handle null.
TXiClientServeur_* TBaseXi::GetTable(const ClassInfo* AClasseTable) const {
  auto i = FTablesParClasse->find(AClasseTable);
  return i == FTablesParClasse->end() ? nullptr : i->second;
}

Ref<IInterface> TBaseXi::GetServiceDeGuid(const Guid& AGuidService) const {
  Ref<IInterface> service;
  if (!TryGetServiceDeGuid(AGuidService, service)) {
    throw EProxyNonRecense_GraveNePasIgnorer(Format(RS_ServiceNonRecense, {AGuidService.ToString()}));
  }
  return service;
}

bool TBaseXi::TryGetServiceDeGuid(const Guid& AGuidService, Ref<IInterface>& AService) const {
  // Cleared first, so that a false result leaves no earlier service in the caller's reference.
  // False covers a missing provider, a missing proxy list and an unknown identifier;
  // GetServiceDeGuid turns all three into one exception.
  AService = nullptr;
  if (!FFournisseurServices) return false;
  TListeProxiesServicesInvocables* proxies = FFournisseurServices->GetListeProxies();
  return proxies != nullptr && proxies->TryGetServiceDeGuid(AGuidService, AService);
}

void TBaseXi::EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet, bool ATenirObjet) {
  FObjetsParClasse->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
}

void TBaseXi::DeEnregistrerObjet(const ClassInfo* AClasse, bool ALibererSiProprietaire) {
  FObjetsParClasse->DeEnregistrerObjet(AClasse, ALibererSiProprietaire);
}

// Uses the provider that tables and requests also receive, so TRequetesXi::DechiffrerChaine works
// with the same one.
TypeChaineChiffree TBaseXi::ChiffrerChaine(StringView ATexte) const {
  TypeChaineChiffree valeur;
  valeur.ChiffrerAvecFournisseur(ATexte, *FFournisseurChiffreurs);
  return valeur;
}

String TBaseXi::DechiffrerChaine(const TypeChaineChiffree& AValeur) const {
  return AValeur.DechiffrerAvecFournisseur(*FFournisseurChiffreurs);
}

TypeChaineChiffreeSensible TBaseXi::ChiffrerChaineSensible(StringView ATexte) const {
  TypeChaineChiffreeSensible valeur;
  valeur.ChiffrerAvecFournisseur(ATexte, *FFournisseurChiffreurs);
  return valeur;
}

String TBaseXi::DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AValeur) const {
  return AValeur.DechiffrerAvecFournisseur(*FFournisseurChiffreurs);
}

void TBaseXi::DemarrerTransactionBase(Ref<ITransactionBase>& ATransaction, bool ASimulation) {
  if (!FBaseTrans) throw EInvalidOperation(u"Erreur interne : la base " + FNom + u" n'est pas transactionnelle.");
  FBaseTrans->DemarrerTransaction(ATransaction, ASimulation);
}

// A base without FBaseTrans does not hold events back.
bool TBaseXi::EstRetenue() const { return FBaseTrans && FBaseTrans->RetenirEvenements(); }

void TBaseXi::AjouterGestionnaireArticlesInitiaux(const ClassInfo* AClasseTable,
                                                  const Ref<IGestionnaireArticlesInitiaux>& AGestionnaire) {
  (*FGestionnairesArticlesInitiaux)[AClasseTable] = AGestionnaire;
  // Hands over the context already known. If it is set later, SetContexteArticlesInitiaux passes
  // it to the managers present, so either order works.
  if (AGestionnaire) AGestionnaire->SetContexte(FContexteArticlesInitiaux);
}

// A null class means all tables, each handled by a recursive call. A table whose class has no
// manager, or a null one, is skipped.
void TBaseXi::TraiterArticlesInitiaux(const ClassInfo* AClasseTable, bool AComplet) {
  if (AClasseTable == nullptr) {
    // The list may not change under the managers' feet: their tables are walked by index.
    for (int32_t i = 0; i < NombreTables(); ++i)
      TraiterArticlesInitiaux(FTables[static_cast<size_t>(i)]->ClassType(), AComplet);
    return;
  }
  auto g = FGestionnairesArticlesInitiaux->find(AClasseTable);
  if (g == FGestionnairesArticlesInitiaux->end() || !g->second) return;
  TXiClientServeur_* table = GetTable(AClasseTable);
  if (table == nullptr) return;
  // This reference keeps the manager alive even if its map entry is replaced while it runs.
  const Ref<IGestionnaireArticlesInitiaux> gestionnaire = g->second;
  // Taken before the manager does anything, so CreerArticlesInitiaux receives the count from
  // before DebuterArticlesInitiaux and GarantirArticlesInitiaux; 0 means the table was empty.
  const int32_t avant = table->NombreArticles();
  TObject* objet = nullptr;
  // The command manager is optional: if none is registered, or the object has another type,
  // commandes is null and no growth is noted.
  auto* commandes = FObjetsParClasse->TryGet_(TGestionArticlesInitiauxEtCommandes::StaticClassType(), objet)
                        ? dynamic_cast<TGestionArticlesInitiauxEtCommandes*>(objet)
                        : nullptr;
  std::vector<int32_t> nombres;
  // Counts all tables and not just this one, because a manager may also add articles elsewhere.
  if (commandes != nullptr) nombres = commandes->NoterNombresArticles();
  try {
    gestionnaire->DebuterArticlesInitiaux(AComplet);
    gestionnaire->GarantirArticlesInitiaux(AComplet);
    if (!AComplet) gestionnaire->CreerArticlesInitiaux(avant);
  } catch (...) {
    // A manager that fails leaves the reading of the base go on.
  }
  // Placed after the try block so that articles added before a failure are noted too.
  if (commandes != nullptr) commandes->NoterTablesAgrandies(nombres);
}

void TBaseXi::InitialiserTables() {
  // Separate loops: all tables have their genre association before the first one declares its
  // references.
  for (const auto& table : FTables) table->SetAssocGenres(FAssocGenres.get());
  for (const auto& table : FTables) table->DeclarerReferencements();
  for (const auto& requetes : FRequetes) requetes->SetAssocGenres(FAssocGenres.get());
}

void TBaseXi::ReinitialiserReferencements() {
  for (const auto& table : FTables) table->ReinitialiserReferencements();
}

void TBaseXi::Vider() {
  for (const auto& table : FTables) table->Vider();
  // Sent once, after the last table is emptied, so the transactional objects do not see a
  // half-emptied base.
  FObjetsTransactionnels->Notification();
}

void TBaseXi::SupprimerArticlesNonReferences() {
  for (const ClassInfo* classe : ClassesXiANettoyer()) {
    TXiClientServeur_* table = GetTable(classe);
    if (table == nullptr) continue;
    for (uint32_t numero : table->GetNumeros()) {
      try {
        // Existence is tested again because an earlier deletion in this loop may have removed the
        // article. There is a single pass: an article whose last reference disappears after its
        // own turn stays until a later call.
        if (table->ArticleExiste(numero) && !table->EstReference(numero)) table->SupprimerArticlesCS({numero});
      } catch (...) {
        // One article that cannot go does not keep the others.
      }
    }
  }
}

// --- TSetupBaseXi ---

void TSetupBaseXi::SetFournisseurServices(TBaseXi* ABase, const Ref<IInterlocuteur>& AFournisseur,
                                          TGestionnaireInvocateursMultiples* AInvocateurs) {
  ABase->FFournisseurServices = AFournisseur;
  // Kept as given; a null provider simply makes TryGetServiceDeGuid return false.
  ABase->FInvocateurs = AInvocateurs;
}

void TSetupBaseXi::SetContexteArticlesInitiaux(TBaseXi* ABase, const Ref<IContexteArticlesInitiaux>& AContexte) {
  for (auto& [classe, gestionnaire] : *ABase->FGestionnairesArticlesInitiaux) {
    if (gestionnaire) gestionnaire->SetContexte(AContexte);
  }
  // Stored as well as handed out, so that managers added later by
  // AjouterGestionnaireArticlesInitiaux get it.
  ABase->FContexteArticlesInitiaux = AContexte;
}

void TSetupBaseXi::DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi* ABase) {
  std::vector<TCustomXi*> tables;
  tables.reserve(ABase->FTables.size());
  // Tables are listed in creation order and passed as plain pointers; the base keeps ownership.
  for (const auto& table : ABase->FTables) tables.push_back(table.get());
  ATransaction.Demarrer(tables, ABase->FObjetsTransactionnels.get());
}

TDemarrageTransactionTables TSetupBaseXi::Demarrage(TBaseXi* ABase) {
  // The base is captured as a plain pointer, so it must outlive the returned callable. The tables
  // are listed when the callable runs, not when it is made.
  return [ABase](TypeTransactionBaseXi& ANiveaux) { DemarrerTransaction(ANiveaux, ABase); };
}

}  // namespace orv
