/*
 * Nested transactions for one object, kept as a chain. FEnAttente counts the innermost levels
 * without a snapshot, and FCopie holds the latest snapshot, whose own two fields describe the
 * levels outside it. DebutTransaction only counts, AvantModification turns the innermost counted
 * level into a snapshot, and commit or rollback uses up the counter before touching the chain. The
 * list class passes each event to its objects in order.
 */
#include "foundation/object/ObjetTransactionnel.h"

namespace orv {

TObjetTransactionnel::~TObjetTransactionnel() {
  // The subclass is already gone: only the snapshots remain to release.
  while (FEnAttente > 0 || FCopie) TObjetTransactionnel::AnnulerTransaction();
}

void TObjetTransactionnel::DebutTransaction() { ++FEnAttente; }

void TObjetTransactionnel::ValiderTransaction() {
  if (FEnAttente > 0) {
    --FEnAttente;
    return;
  }
  if (!FCopie) return;
  // Three levels opened, then one change, leave 2 here; the first commit makes it 1 and the
  // snapshot then serves level 2.
  if (FCopie->FEnAttente > 0) {
    // The snapshot now stands for the enclosing level too.
    --FCopie->FEnAttente;
    return;
  }
  // The enclosing level has a snapshot of its own, older: this one is useless.
  std::unique_ptr<TObjetTransactionnel> exterieure = std::move(FCopie->FCopie);
  LibererInstanceCopie(std::move(FCopie));
  FCopie = std::move(exterieure);
}

void TObjetTransactionnel::AnnulerTransaction() {
  if (FEnAttente > 0) {
    --FEnAttente;
    return;
  }
  if (!FCopie) {
    AnnulerSansCopie();
    return;
  }
  CopierDepuis(*FCopie);
  std::unique_ptr<TObjetTransactionnel> copie = std::move(FCopie);
  FEnAttente = copie->FEnAttente;
  FCopie = std::move(copie->FCopie);
  // Emptied like FCopie above, so the snapshot's destructor finds no level left to roll back.
  copie->FEnAttente = 0;
  LibererInstanceCopie(std::move(copie));
}

void TObjetTransactionnel::AvantModification() {
  if (FEnAttente == 0) return;
  // Built and filled before any field of this object moves: an exception here leaves its levels as
  // they were.
  std::unique_ptr<TObjetTransactionnel> copie = CreerInstance();
  copie->CopierDepuis(*this);
  copie->FEnAttente = FEnAttente - 1;
  copie->FCopie = std::move(FCopie);
  FCopie = std::move(copie);
  FEnAttente = 0;
}

std::unique_ptr<TObjetTransactionnel> TObjetTransactionnel::CreerInstance() const {
  std::unique_ptr<TObjetInterfacable> instance(ClassType()->Creer<TObjetInterfacable>(false));
  auto* copie = dynamic_cast<TObjetTransactionnel*>(instance.get());
  if (copie == nullptr) {
    throw Exception(u"Erreur interne : pas de copie possible d'un objet de classe " + ClassName() + u".");
  }
  // Released only once the cast has succeeded; on the throw above, instance still frees the
  // object.
  instance.release();
  return std::unique_ptr<TObjetTransactionnel>(copie);
}

void TObjetTransactionnel::LibererInstanceCopie(std::unique_ptr<TObjetTransactionnel> ACopie) {
  ACopie->LibererCopie();
}

void TListeObjetsTransactionnels::Notification() {
  for (auto& o : FObjets) o->Notification();
}

void TListeObjetsTransactionnels::DebutTransaction() {
  for (auto& o : FObjets) o->DebutTransaction();
}

void TListeObjetsTransactionnels::ValiderTransaction() {
  for (auto& o : FObjets) o->ValiderTransaction();
}

void TListeObjetsTransactionnels::AnnulerTransaction() {
  for (auto& o : FObjets) o->AnnulerTransaction();
}

}  // namespace orv
