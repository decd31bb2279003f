/*
 * Manages the nesting levels of a rollback journal and the saved content they may hold. The
 * records of all levels form one chain, newest first, and a level remembers the record that was
 * newest when it opened. A level points to at most one backup record, and FNbBackups follows how
 * many blocks are still held. Except for opening a level, the methods that use the current level
 * need one to be open.
 */
#include "foundation/object/JournalRollback.h"

#include <cstdlib>

#include "platform/rtl/Exceptions.h"

namespace orv {

void LeverAucuneTransactionOuverte() { throw Exception(String(RS_AucuneTransactionOuverte)); }

bool TypeOpRollback::ReleaseBackup(const TMemFree& AMemFree) {
  auto d = Donnees<DonneesOpRestore>();
  // A count of -1 means the block is already gone; returning false keeps callers from lowering
  // FNbBackups twice.
  if (d.Count < 0) return false;
  if (AMemFree) {
    AMemFree(d.Bloc);
  } else {
    std::free(d.Bloc);
  }
  SetDonnees(DonneesOpRestore{-1, 0, nullptr});
  return true;
}

TJournalRollback::TJournalRollback(int32_t ATailleMaxAuxData)
    : TAllocateurParBloc(ATailleMaxAuxData + static_cast<int32_t>(sizeof(TypeOpRollback)), 3) {}

TJournalRollback::~TJournalRollback() {
  while (!FTransactions.empty()) ReleaseTrans();
}

void TJournalRollback::InitNewTrans() { FTransactions.push_back(TTransaction{FOp, nullptr}); }

void TJournalRollback::ReleaseTrans() {
  TTransaction& courante = FTransactions.back();
  if (courante.FullBackup != nullptr && courante.FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
  FTransactions.pop_back();
}

void TJournalRollback::ReleaseOpsAfterFullBackup() {
  const TOpRollback backup = FTransactions.back().FullBackup;
  if (backup == nullptr) return;
  // Stops at the backup itself, which must stay in the chain to be replayed.
  while (FOp != backup) {
    TOpRollback op = FOp;
    FOp = op->Next;
    // A backup of a committed inner level that the enclosing one superseded
    // was released at that commit; nothing else is held by these records.
    ReleaseOp(op);
  }
}

void TJournalRollback::CommitTransInterne() {
  TTransaction& courante = FTransactions.back();
  if (courante.FullBackup != nullptr) {
    // Needs a second open level, since the index is taken two from the end.
    TTransaction& englobante = FTransactions[FTransactions.size() - 2];
    if (englobante.FullBackup != nullptr) {
      if (courante.FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
    } else {
      englobante.FullBackup = courante.FullBackup;
    }
    // The block has been handed over or released, so ReleaseTrans must not release it again.
    courante.FullBackup = nullptr;
  }
  ReleaseTrans();
}

void TJournalRollback::BackupRestaure(TOpRollback AOp) {
  AOp->SetDonnees(DonneesOpRestore{-1, 0, nullptr});
  --FNbBackups;
  TTransaction& courante = FTransactions.back();
  // RollbackTrans gives back each replayed record, so ReleaseTrans must not reach this one through
  // the level.
  if (courante.FullBackup == AOp) courante.FullBackup = nullptr;
}

TOpRollback TJournalRollback::AjouterFullBackup(int32_t ACount, int32_t ACapacite, void* ABloc) {
  TOpRollback op = NouvelOp(opRestore);
  op->SetDonnees(DonneesOpRestore{ACount, ACapacite, ABloc});
  FTransactions.back().FullBackup = op;
  ++FNbBackups;
  return op;
}

void TJournalRollbackCollection::AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData,
                                            int32_t AItemSize) {
  if (TransactionCourante()->FullBackup == nullptr) {
    void* bloc = AData;
    int32_t capacite = ACapacity;
    if (AItemSize != 0) {
      // The copy keeps no spare room: 3 items of 8 bytes with capacity 10 give 24 bytes and a
      // saved capacity of 3.
      capacite = ACount;
      const std::size_t octets = static_cast<std::size_t>(ACount) * AItemSize;
      bloc = std::malloc(octets == 0 ? 1 : octets);
      if (bloc == nullptr) throw std::bad_alloc();
      if (octets != 0) std::memcpy(bloc, AData, octets);
    }
    AjouterFullBackup(ACount, capacite, bloc);
  } else if (AItemSize == 0) {
    // The older backup is the one to restore, so this later content can go.
    std::free(AData);
  }
  if (AItemSize == 0) {
    ACount = 0;
    ACapacity = 0;
    AData = nullptr;
  }
}

}  // namespace orv
