// The base of tables: the client-server tables that form one in-memory base, the request objects
// that answer queries over them, and what they all share — the extension dictionary, one object
// per class, the cipher provider of the enciphered strings, the managers of initial articles, the
// kind/value associations between tables, the transactional objects and the publisher of the
// base's events. A concrete base derives from TBaseXi and creates its tables and requests in the
// virtual steps of its construction (run by AfterConstruction, so build it with CreerPossede).
//
// The base is owned by its stored base, which sets its name, its service provider, its
// transactional interface and the context of its initial articles through TSetupBaseXi.
//
//   class TMaBase : public TBaseXi {
//     void CreerTables() override { FClients = AjouterTable(CreerPossede<TXiClients>()); }
//   };
//   auto base = CreerPossede<TMaBase>(0);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateursMultiples.h"
#include "database/base/ParametresBase.h"
#include "database/tables/TransactionBaseMemoire.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetTransactionnel.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "system/crypto/ChaineChiffree.h"

namespace orv {

class TBaseXi;

// An operation on the articles of a table, as the table's data unit tells it: before a creation,
// numbers [0] and the new article; after it, [the new number]; before a change, [number] and the
// new values; after it, [number]; before and after a deletion, the deleted numbers.
struct TypeOperationXi {
  TypeOperation FOperation = cNotifGenerique;
  TXiClientServeur_* FTable = nullptr;
  std::vector<uint32_t> FNumeros;
  std::vector<const void*> FArticles;
};

// A subscriber of the operations on tables: an object's method (PtrMethodeDe), compared as such.
using TypeCallbackNotificationXi = TypePtrMethode<const TypeOperationXi&>;

// The events of a base: the operations on its tables, to the subscribers of each table and of all
// tables, and the events of its parameters. Nothing is published while the base holds its events
// back; inhibitions nest and keep the path "XICS" disabled until the outermost one is released.
class TPublisherBaseXi : public TPublisherParametresBase {
public:
  explicit TPublisherBaseXi(TBaseXi* ABase) : FBase(ABase) {}

  // The base's EstRetenue.
  virtual bool EvenementsRetenus();
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // Publishes nothing while events are held back; a failure of a subscriber is ignored.
  void NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation, StringView ANomParametre,
                             void* AArg) override;

  // The subscriptions by event path stay reachable beside those by table.
  using TPublisher::Abonner;
  using TPublisher::Desabonner;
  // ATable nil: every table. False when the callback was already subscribed for that table.
  bool Abonner(const TypeCallbackNotificationXi& ACallback, TXiClientServeur_* ATable = nullptr);
  // False when it was not; the list of a table goes with its last callback.
  bool Desabonner(const TypeCallbackNotificationXi& ACallback, TXiClientServeur_* ATable = nullptr);
  // Calls the callbacks of the table, in subscription order, then those of all tables; one that
  // raises is skipped. Nothing is called while events are held back or inhibited.
  void NotifierOperationXi(TXiClientServeur_* ATable, TypeOperation AOperation, std::vector<uint32_t> ANumeros,
                           std::vector<const void*> AArticles);

  // The callbacks of a table (nil: all tables); nil when it has none.
  const std::vector<TypeCallbackNotificationXi>* Abonnes(TXiClientServeur_* ATable) const;
  int32_t CompteurInhibition() const { return FCompteurInhibition; }

private:
  TBaseXi* FBase;  // not owned
  int32_t FCompteurInhibition = 0;
  std::map<TXiClientServeur_*, std::vector<TypeCallbackNotificationXi>> FCallbacks;
};

// The request objects of a base: queries over its tables, with the base's extensions, cipher
// provider and kind/value associations.
class TRequetesXi : public TObjetInterfacable {
  ORV_CLASSE(TRequetesXi, TObjetInterfacable)
public:
  explicit TRequetesXi(bool AAutoLiberation = false) : TObjetInterfacable(AAutoLiberation) {}

  virtual void SetExtensions(TDictionnaireExtensions* AExtensions) { FExtensions = AExtensions; }
  // The transactional objects of the request object, handed over to the base that registers it
  // (the base's list owns them from then on; the request object keeps its own pointers). Called
  // once; none here.
  virtual std::vector<std::unique_ptr<TObjetTransactionnel>> GetObjetsTransactionnels() { return {}; }

  const Ref<IFournisseurChiffreurs>& GetFournisseurChiffreurs() const { return FFournisseurChiffreurs; }
  void SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs> AFournisseur) {
    FFournisseurChiffreurs = std::move(AFournisseur);
  }
  void SetAssocGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  // The clear text of a stored enciphered string, with the cipher in force.
  String DechiffrerChaine(const TypeChaineChiffree& AValeur) const;

protected:
  TDictionnaireExtensions* FExtensions = nullptr;       // the base's
  Ref<IFournisseurChiffreurs> FFournisseurChiffreurs;   // the base's
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;  // the base's
};

// Registered in the base's object dictionary by its stored base for the time of a reading: notes
// the tables that gained articles during the initial-article step, whose creation commands
// replayed later in the same reading are refused.
class TGestionArticlesInitiauxEtCommandes : public TObject {
  ORV_CLASSE(TGestionArticlesInitiauxEtCommandes, TObject)
public:
  explicit TGestionArticlesInitiauxEtCommandes(TBaseXi* ABase) : FBase(ABase) {}

  // The number of articles of each table, in table order.
  std::vector<int32_t> NoterNombresArticles() const;
  // Every table that now holds more articles than noted joins the classes that grew.
  void NoterTablesAgrandies(const std::vector<int32_t>& ANombres);
  bool CreationCommandeAutorisee(const ClassInfo* AClasseTable) const { return !FClasses.Contient(AClasseTable); }

private:
  TBaseXi* FBase;  // not owned
  TypeEnsemble<const ClassInfo*> FClasses;
};

class TBaseXi : public TObjetInterfacable, public IBaseXi {
  ORV_CLASSE(TBaseXi, TObjetInterfacable, IBaseXi)
public:
  // AOptions: those of the stored base. The base is not counted: its owner frees it.
  explicit TBaseXi(int32_t AOptions);
  ~TBaseXi() override;

  // The creation steps, in order, then InitialiserTables.
  void AfterConstruction() override;

  // --- Creation steps and hooks, in this order ---
  virtual void AvantCreationTables() {}
  // Creates the tables and registers each with AjouterTable.
  virtual void CreerTables() = 0;
  // Declares the kind/value associations between tables.
  virtual void CreerAssociations() {}
  virtual void CreerRequetes() {}
  virtual void CreerRequetesVisu() {}
  virtual void CrochetSixieme() {}
  virtual void CrochetSeptieme() {}
  virtual void SetChargee(int32_t AChargee) { FChargee = AChargee; }
  virtual String CrochetNeuvieme() { return {}; }
  virtual TObject* CrochetDixieme() { return nullptr; }
  virtual void CrochetOnzieme() {}
  virtual bool CrochetDouzieme() { return true; }
  // The table classes whose articles no reference points to are deleted by
  // SupprimerArticlesNonReferences.
  virtual std::vector<const ClassInfo*> ClassesXiANettoyer() { return {}; }
  // Deletes, one at a time, the articles of those tables that no reference points to; a deletion
  // that fails is skipped.
  virtual void SupprimerArticlesNonReferences();

  // --- Tables and requests ---
  // Appends the table (the base owns it) and gives it the extensions and the cipher provider. A
  // second table of the same class replaces the first in the lookup by class, not in the list.
  TXiClientServeur_* AjouterTable(std::unique_ptr<TXiClientServeur_> ATable);
  template <class T>
  T* AjouterTable(std::unique_ptr<T> ATable) {
    return static_cast<T*>(AjouterTable(std::unique_ptr<TXiClientServeur_>(std::move(ATable))));
  }
  // Appends the request object (the base owns it), gives it the extensions and the cipher
  // provider, and takes over its transactional objects.
  TRequetesXi* AjouterRequetes(std::unique_ptr<TRequetesXi> ARequetes);
  template <class T>
  T* AjouterRequetes(std::unique_ptr<T> ARequetes) {
    return static_cast<T*>(AjouterRequetes(std::unique_ptr<TRequetesXi>(std::move(ARequetes))));
  }
  int32_t NombreTables() const { return static_cast<int32_t>(FTables.size()); }
  // EListError "Index de liste hors limites (%d)" out of 0 .. NombreTables() - 1.
  TXiClientServeur_* GetTableParIndice(int32_t AIndice) const;
  // Nil when the base has no table of that class.
  TXiClientServeur_* GetTable(const ClassInfo* AClasseTable) const;
  template <class T>
  T* GetTable() const {
    return static_cast<T*>(GetTable(T::StaticClassType()));
  }
  int32_t NombreRequetes() const { return static_cast<int32_t>(FRequetes.size()); }
  TRequetesXi* GetRequetesParIndice(int32_t AIndice) const { return FRequetes.at(AIndice).get(); }

  // --- Services ---
  // The remote service through the service provider's proxies; EProxyNonRecense_GraveNePasIgnorer
  // "Service non recensé {…}" when there is no provider or no such service.
  Ref<IInterface> GetServiceDeGuid(const Guid& AGuidService) const;
  bool TryGetServiceDeGuid(const Guid& AGuidService, Ref<IInterface>& AService) const;
  // The object dictionary (one object per class).
  void EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet, bool ATenirObjet) override;
  void DeEnregistrerObjet(const ClassInfo* AClasse, bool ALibererSiProprietaire);
  TDictionnaireObjetParClasse& ObjetsParClasse() const { return *FObjetsParClasse; }
  IGestionnaireInvocateursMultiples* GetGestionnaireInvocateursMultiples() override { return FInvocateurs; }
  TGestionnaireInvocateursMultiples* GetInvocateursEvenements() const { return FInvocateurs; }
  TDictionnaireExtensions& Extensions() const { return *FExtensions; }
  TPublisherBaseXi& Publisher() const { return *FPublisher; }
  TAssocParGenreValeurEtTable& AssocGenres() const { return *FAssocGenres; }
  TListeObjetsTransactionnels& ObjetsTransactionnels() const { return *FObjetsTransactionnels; }
  std::vector<std::unique_ptr<TParametresBase>>& ParametresBase() { return FParametresBase; }

  // --- Enciphered strings, through the cipher provider ---
  const Ref<IFournisseurChiffreurs>& GetFournisseurChiffreurs() const { return FFournisseurChiffreurs; }
  TypeChaineChiffree ChiffrerChaine(StringView ATexte) const;
  String DechiffrerChaine(const TypeChaineChiffree& AValeur) const;
  TypeChaineChiffreeSensible ChiffrerChaineSensible(StringView ATexte) const;
  String DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AValeur) const;

  // --- Transactions ---
  // A transaction of the transactional base (which the base must have).
  void DemarrerTransactionBase(Ref<ITransactionBase>& ATransaction, bool ASimulation);
  // False without a transactional base; otherwise whether it holds its events back.
  bool EstRetenue() const;

  // --- Initial articles ---
  // The manager replaces any manager of that class and receives the base's context.
  void AjouterGestionnaireArticlesInitiaux(const ClassInfo* AClasseTable,
                                           const Ref<IGestionnaireArticlesInitiaux>& AGestionnaire);
  // For the table of class AClasseTable (nil: every table in order), once the table has been read
  // (AComplet: the reading was complete): the steps of its manager, whose failures are ignored.
  void TraiterArticlesInitiaux(const ClassInfo* AClasseTable, bool AComplet);

  // --- Upkeep ---
  // The associations to every table, the references every table declares, in table order, then
  // the associations to every request object.
  void InitialiserTables();
  void ReinitialiserReferencements();
  // Empties every table, in order, then resets every transactional object.
  void Vider();

  const String& Nom() const { return FNom; }
  int32_t Options() const { return FOptions; }
  int32_t Chargee() const { return FChargee; }
  const Ref<IInterlocuteur>& FournisseurServices() const { return FFournisseurServices; }
  const Ref<IBaseTrans>& BaseTrans() const { return FBaseTrans; }
  const Ref<IContexteArticlesInitiaux>& ContexteArticlesInitiaux() const { return FContexteArticlesInitiaux; }

private:
  friend class TSetupBaseXi;

  Ref<IInterlocuteur> FFournisseurServices;
  std::unique_ptr<TDictionnaireExtensions> FExtensions;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjetsParClasse;
  std::unique_ptr<std::map<const ClassInfo*, Ref<IGestionnaireArticlesInitiaux>>> FGestionnairesArticlesInitiaux;
  std::unique_ptr<std::unordered_map<const ClassInfo*, TXiClientServeur_*>> FTablesParClasse;
  int32_t FChargee = 0;
  Ref<IContexteArticlesInitiaux> FContexteArticlesInitiaux;
  int32_t FOptions;
  String FNom;
  Ref<IBaseTrans> FBaseTrans;
  std::unique_ptr<TListeObjetsTransactionnels> FObjetsTransactionnels;
  std::vector<std::unique_ptr<TParametresBase>> FParametresBase;
  std::vector<std::unique_ptr<TXiClientServeur_>> FTables;
  std::vector<std::unique_ptr<TRequetesXi>> FRequetes;
  std::unique_ptr<TAssocParGenreValeurEtTable> FAssocGenres;
  std::unique_ptr<TPublisherBaseXi> FPublisher;
  TGestionnaireInvocateursMultiples* FInvocateurs = nullptr;  // the connection's, not owned
  Ref<IFournisseurChiffreurs> FFournisseurChiffreurs;
};

// How the stored base sets up its base of tables.
class TSetupBaseXi {
public:
  static void SetNom(TBaseXi* ABase, StringView ANom) { ABase->FNom = String(ANom); }
  static void SetFournisseurServices(TBaseXi* ABase, const Ref<IInterlocuteur>& AFournisseur,
                                     TGestionnaireInvocateursMultiples* AInvocateurs);
  static void SetBaseTrans(TBaseXi* ABase, const Ref<IBaseTrans>& ABaseTrans) { ABase->FBaseTrans = ABaseTrans; }
  // Every registered manager receives the context, then the base keeps it.
  static void SetContexteArticlesInitiaux(TBaseXi* ABase, const Ref<IContexteArticlesInitiaux>& AContexte);
  // Opens a level on every table of the base, in table order, and on its transactional objects,
  // and records them in ATransaction.
  static void DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi* ABase);
  // What a base transaction (TTransactionBaseMemoire) over ABase opens its levels with.
  static TDemarrageTransactionTables Demarrage(TBaseXi* ABase);
};

}  // namespace orv
