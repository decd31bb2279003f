// Objects that take part in every transaction of an in-memory base: on the
// first change inside a transaction such an object keeps a snapshot of its
// state (an instance of its own class), which a rollback copies back and a
// commit merges into the enclosing transaction. Levels in which the object
// did not change cost only a counter. The base broadcasts the transaction
// events to its objects through TListeObjetsTransactionnels.
//
// A subclass copies its own fields in CopierDepuis and calls
// AvantModification before each change; its snapshots are built by its class
// factory (a constructor taking the auto-free flag), or by CreerInstance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TObjetTransactionnel : public TObjetInterfacable {
  ORV_CLASSE(TObjetTransactionnel, TObjetInterfacable)
public:
  explicit TObjetTransactionnel(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // Rolls back every level still open.
  ~TObjetTransactionnel() override;

  virtual void Notification() {}
  virtual void DebutTransaction();
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();

  // Open levels in which the object has no snapshot of its own.
  int32_t NbTransactionsEnAttente() const { return FEnAttente; }
  bool ACopie() const { return FCopie != nullptr; }

protected:
  // Rollback of a level in which the object did not change.
  virtual void AnnulerSansCopie() {}
  // Called on a snapshot before it is freed.
  virtual void LibererCopie() {}
  // Copies the fields of the subclass from another instance of the same class.
  virtual void CopierDepuis(const TObjetTransactionnel& ASource) { (void)ASource; }
  // A new, owned instance of the object's class, to hold a snapshot: by
  // default from the class factory.
  virtual std::unique_ptr<TObjetTransactionnel> CreerInstance() const;

  // To call before every change of the object: inside a transaction in which
  // it has no snapshot yet, takes one.
  void AvantModification();

private:
  // Frees a snapshot whose levels were taken over.
  static void LibererInstanceCopie(std::unique_ptr<TObjetTransactionnel> ACopie);

  int32_t FEnAttente = 0;
  // State at the start of the innermost level that has a snapshot; its own
  // two fields hold the outer levels.
  std::unique_ptr<TObjetTransactionnel> FCopie;
};

// The transactional objects of a base (owned objects, built with auto-free
// false), in the order they were added.
class TListeObjetsTransactionnels {
public:
  void Ajouter(std::unique_ptr<TObjetTransactionnel> AObjet) { FObjets.push_back(std::move(AObjet)); }
  int32_t Count() const { return static_cast<int32_t>(FObjets.size()); }
  TObjetTransactionnel& operator[](int32_t AIndex) const { return *FObjets[AIndex]; }

  void Notification();
  void DebutTransaction();
  void ValiderTransaction();
  void AnnulerTransaction();

private:
  std::vector<std::unique_ptr<TObjetTransactionnel>> FObjets;
};

}  // namespace orv
