// Transactions of a whole in-memory base. A base transaction opens one level on every table of
// the base and on its transactional objects (the levels cost nothing until a table changes),
// becomes the base's current transaction, tells the base's subscribers when it begins, commits
// or rolls back, runs supplementary steps and post-commit treatments, and recovers from inner
// transactions left open. Transactions nest: each one remembers the transaction that was current
// when it began and makes it current again when it ends, even when a step raises.
//
// The transaction of a stored base (NetBase) derives from TTransactionBaseMemoire and implements
// ITransactionNetBase; the stored base implements IBaseTrans / INetBaseTrans.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comm/services/InvocateursMultiples.h"
#include "database/tables/CustomXi.h"
#include "foundation/object/ObjetTransactionnel.h"

namespace orv {

class ITransactionBase;
struct TypeCommandeSerialisee;

// What a rollback means for a simulation (a transaction whose changes are always rolled back).
enum TypeCasSimuRollback : uint8_t {
  cRollbackHorsSimu = 0,     // no simulation
  cRollbackRestantSimu = 1,  // the enclosing transaction is a simulation: it goes on after a rollback
  cRollBackSortieSimu = 2,   // this transaction opens the simulation: its rollback leaves it
};

enum TypeEvenementTransaction : uint8_t {
  evtTransactionDebut = 0,
  evtTransactionCommit = 1,
  evtTransactionRollback = 2,
};

// A subscriber of the transaction events of a base (through the invoker that the base's manager
// gives for this type).
using TEvenementTransaction = TypePtrMethode<ITransactionBase*, TypeEvenementTransaction>;

// A step that a transaction runs when it ends, after its tables (owned by the transaction).
class TInfosTransactionSupplementaire : public TObject {
public:
  explicit TInfosTransactionSupplementaire(String ANom) : FNom(std::move(ANom)) {}

  virtual void Rollback(TypeCasSimuRollback ACasSimu) { (void)ACasSimu; }
  virtual void Commit() {}

  String FNom;
};

// A treatment run once a transaction has committed (owned by the transaction).
class TTraitementPostCommit : public TObject {
public:
  explicit TTraitementPostCommit(String ANom) : FNom(std::move(ANom)) {}

  virtual void Traiter() {}

  String FNom;
};

class ITransactionBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{74971933-46B2-426F-8A67-2ADF27A9B759}");
  // 0 for an outermost transaction, the enclosing one's level + 1 otherwise.
  virtual int32_t Niveau() = 0;
  virtual void Rollback() = 0;
  virtual void Commit() = 0;
  // Starts a transaction on the same base (the base's DemarrerTransaction).
  virtual void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  // Appends the steps (the transaction owns them); their count.
  virtual int32_t AjouterInfosSupplementaires(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> AInfos) = 0;
  // The first step of that name, nil when none.
  virtual TInfosTransactionSupplementaire* ChercherInfosSupplementaire(StringView ANom) = 0;
  virtual void AjouterTraitementPostCommit(std::unique_ptr<TTraitementPostCommit> ATraitement) = 0;
  virtual TTraitementPostCommit* ChercherTraitementPostCommit(StringView ANom) = 0;
  virtual Ref<ITransactionBase> TransactionEnglobante() = 0;
  virtual bool EnSimulation() = 0;
};

// The transaction of a stored base: it collects the modification commands of its changes.
class ITransactionNetBase : public ITransactionBase {
public:
  static constexpr Guid IID = Guid::Litteral("{4EFC033F-B288-4A2A-9452-AB8150493605}");
  virtual void AjouterCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
  virtual void SignalerCommandesEnAttente() = 0;
};

// A base whose tables take part in transactions.
class IBaseTrans : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}");
  virtual void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  virtual Ref<ITransactionBase> GetTransactionCourante() = 0;
  virtual void SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) = 0;
  // The base publishes nothing while this is true (events held back, or a simulation runs).
  virtual bool RetenirEvenements() = 0;
  // The multicast invokers of the base's events (nil: nobody listens).
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
};

// A stored base: local services during simulations, recording and replay of commands.
class INetBaseTrans : public IBaseTrans {
public:
  static constexpr Guid IID = Guid::Litteral("{4BED4A90-2294-434F-B03A-3D1026A57E8B}");
  virtual void DebutServicesLocaux() = 0;
  virtual void FinServicesLocaux() = 0;
  virtual void EnregistrerCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes, bool AForce) = 0;
  virtual void EnregistrerBase() = 0;
  virtual void ExecuterCommandesEnAttente() = 0;
};

// The levels one base transaction opened: one per table (the table itself, in table order) and
// the base's transactional objects (not owned). Commit and Rollback end them all and empty the
// record; Liberer forgets them without ending them.
struct TypeTransactionBaseXi {
  TListeObjetsTransactionnels* FObjetsTransactionnels = nullptr;
  std::vector<TCustomXi*> FTables;

  // Opens a level on every table given and on every object of the list, and records them.
  void Demarrer(const std::vector<TCustomXi*>& ATables, TListeObjetsTransactionnels* AObjets);
  void Commit();
  void Rollback();
  void Liberer();
};

// What opens the levels of a base transaction on the base's tables and transactional objects: for
// a base of tables, TSetupBaseXi::Demarrage (the layer above).
using TDemarrageTransactionTables = std::function<void(TypeTransactionBaseXi& ANiveaux)>;

class TTransactionBaseMemoire : public TObjetInterfacable, public ITransactionBase {
  ORV_CLASSE(TTransactionBaseMemoire, TObjetInterfacable, ITransactionBase)
public:
  // Becomes ABase's current transaction, opens its levels through ADemarrage, and tells the
  // subscribers. With ASimulation the transaction opens a simulation (unless it already runs in
  // one). Built auto-freed (Creer<…>(true, …)).
  TTransactionBaseMemoire(bool AAutoLiberation, const Ref<IBaseTrans>& ABase,
                          const TDemarrageTransactionTables& ADemarrage, bool ASimulation);
  // Forgets the levels without ending them.
  ~TTransactionBaseMemoire() override;

  int32_t Niveau() override { return FNiveau; }
  // Both first check that this transaction is the base's current one: when an inner transaction
  // was left open, they roll it back, then this one, and raise "GestionOubliFinTransaction".
  void Rollback() override;
  void Commit() override;
  void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) override;
  int32_t AjouterInfosSupplementaires(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> AInfos) override;
  TInfosTransactionSupplementaire* ChercherInfosSupplementaire(StringView ANom) override;
  void AjouterTraitementPostCommit(std::unique_ptr<TTraitementPostCommit> ATraitement) override;
  TTraitementPostCommit* ChercherTraitementPostCommit(StringView ANom) override;
  Ref<ITransactionBase> TransactionEnglobante() override { return FTransactionEnglobante; }
  bool EnSimulation() override { return FCasSimu != cRollbackHorsSimu; }

  TypeCasSimuRollback CasSimu() const { return FCasSimu; }

protected:
  virtual void EffectuerRollback();
  virtual void EffectuerCommit();
  virtual void ExecuterTraitementsPostCommit();
  virtual void RetablirTransactionEnglobante();

  const Ref<IBaseTrans>& Base() const { return FBase; }

private:
  void VerifierOrdreFermeture();
  void Notifier(TypeEvenementTransaction AEvenement);

  int32_t FNiveau = 0;
  Ref<IBaseTrans> FBase;
  Ref<ITransactionBase> FTransactionEnglobante;
  TypeTransactionBaseXi FTransactionTables;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfosSupplementaires;
  std::vector<std::unique_ptr<TTraitementPostCommit>> FTraitementsPostCommit;
  TypeCasSimuRollback FCasSimu = cRollbackHorsSimu;
};

}  // namespace orv
