// Rollback journal of the in-memory tables: every change made inside a
// transaction records its inverse operation in a small fixed-size record taken
// from a block allocator. Rolling back replays the inverses newest first down
// to the start of the transaction; committing merges the transaction into the
// enclosing one. Clearing a structure inside a transaction keeps its whole old
// content once (a full backup) and stops recording for that transaction.
// Transactions nest to any depth.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "foundation/object/AllocateurParBloc.h"
#include "platform/rtl/String.h"

namespace orv {

// Raised by Commit and Rollback when no transaction is open.
inline constexpr StringView RS_AucuneTransactionOuverte = u"Erreur interne : aucune transaction ouverte.";
[[noreturn]] void LeverAucuneTransactionOuverte();

// The inverse operation that a record asks for.
enum TypeGenreRollback : int32_t { opInsert = 0, opDel = 1, opMove = 2, opRestore = 3, opSet = 4 };

// Releases a block saved by a full backup.
using TMemFree = std::function<void(void*)>;

// Data of the records, as stored after the record header.
template <class V>
struct DonneesOpValeur {       // opInsert, opDel, opSet
  int32_t Position;
  V Valeur;
};
struct DonneesOpMove {         // opMove
  int32_t Position1;
  int32_t Position2;
};
struct DonneesOpRestore {      // opRestore; Count -1 and Bloc nil once released
  int32_t Count;
  int32_t Capacite;            // room of the saved block, in items
  void* Bloc;
};

// One operation record, followed by its data in the same element.
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;        // the older record

  std::byte* PData() { return reinterpret_cast<std::byte*>(this) + sizeof(TypeOpRollback); }
  const std::byte* PData() const { return reinterpret_cast<const std::byte*>(this) + sizeof(TypeOpRollback); }
  template <class D>
  D Donnees() const {
    static_assert(std::is_trivially_copyable_v<D>);
    D d;
    std::memcpy(&d, PData(), sizeof d);
    return d;
  }
  template <class D>
  void SetDonnees(const D& AData) {
    static_assert(std::is_trivially_copyable_v<D>);
    std::memcpy(PData(), &AData, sizeof AData);
  }

  // On an opRestore record: releases the saved block (through AMemFree when
  // given, else as plain memory) and marks the record released. False when it
  // already was.
  bool ReleaseBackup(const TMemFree& AMemFree);
};
using TOpRollback = TypeOpRollback*;
static_assert(sizeof(TypeOpRollback) == 16);

// One level of nesting.
struct TTransaction {
  TOpRollback PrevOp = nullptr;      // newest record when the level opened: rolling back stops there
  TOpRollback FullBackup = nullptr;  // the level's opRestore record, if any
};

class TJournalRollback : public TAllocateurParBloc {
public:
  // Records carry up to ATailleMaxAuxData bytes of data.
  explicit TJournalRollback(int32_t ATailleMaxAuxData);
  // Closes every open transaction (releasing their backups), then the records.
  ~TJournalRollback() override;

  void InitNewTrans();
  int32_t NbTrans() const { return static_cast<int32_t>(FTransactions.size()); }
  int32_t NbBackups() const { return FNbBackups; }
  TTransaction* TransactionCourante() { return FTransactions.empty() ? nullptr : &FTransactions.back(); }
  TTransaction* TransactionEnglobante() {
    return FTransactions.size() < 2 ? nullptr : &FTransactions[FTransactions.size() - 2];
  }
  TOpRollback Op() const { return FOp; }
  void SetBackupMemFree(TMemFree AMemFree) { FBackupMemFree = std::move(AMemFree); }

  // Records an inverse operation of the current transaction, unless it holds
  // a full backup.
  template <class V>
  void AddOp(TypeGenreRollback AGenre, int32_t APosition, V AValeur) {
    if (FTransactions.back().FullBackup != nullptr) return;
    NouvelOp(AGenre)->SetDonnees(DonneesOpValeur<V>{APosition, AValeur});
  }
  void AddOpMove(int32_t APosition1, int32_t APosition2) {
    if (FTransactions.back().FullBackup != nullptr) return;
    NouvelOp(opMove)->SetDonnees(DonneesOpMove{APosition1, APosition2});
  }
  void ReleaseOp(TOpRollback AOp) { Liberer(AOp); }

  // Closes the current transaction, releasing its full backup if it still holds one.
  void ReleaseTrans();
  // Gives back every record newer than the current transaction's full backup.
  void ReleaseOpsAfterFullBackup();

  // Commit of an inner transaction: its full backup goes to the enclosing
  // level (or is released when that level has its own), then the level
  // closes; its records now belong to the enclosing level.
  void CommitTransInterne();
  // Rollback of the current transaction: drops what its full backup
  // supersedes, hands every record from the newest down to the level's start
  // to ARejouer (newest first) and releases it, then closes the level.
  template <class Rejouer>
  void RollbackTrans(Rejouer&& ARejouer);
  // Marks the current level's full backup restored: its content went back to
  // the structure.
  void BackupRestaure(TOpRollback AOp);

protected:
  // Adds an opRestore record holding (count, capacity, block) and makes it
  // the current transaction's full backup.
  TOpRollback AjouterFullBackup(int32_t ACount, int32_t ACapacite, void* ABloc);

private:
  TOpRollback NouvelOp(TypeGenreRollback AGenre) {
    auto* op = static_cast<TOpRollback>(Allouer());
    op->Genre = AGenre;
    op->Next = FOp;
    FOp = op;
    return op;
  }

  int32_t FNbBackups = 0;
  TOpRollback FOp = nullptr;
  std::vector<TTransaction> FTransactions;  // innermost last
  TMemFree FBackupMemFree;
};

template <class Rejouer>
void TJournalRollback::RollbackTrans(Rejouer&& ARejouer) {
  ReleaseOpsAfterFullBackup();
  const TOpRollback fin = FTransactions.back().PrevOp;
  while (FOp != fin) {
    TOpRollback op = FOp;
    FOp = op->Next;
    ARejouer(*op);
    ReleaseOp(op);
  }
  ReleaseTrans();
}

// The journal of the transactional collections.
class TJournalRollbackCollection : public TJournalRollback {
public:
  TJournalRollbackCollection() : TJournalRollback(16) {}

  // Keeps the collection's whole content as the current transaction's full
  // backup. With AItemSize 0 the collection's own block moves to the journal
  // (or is released when a backup is already held) and the collection is left
  // empty without a block; otherwise a copy of ACount items is kept.
  void AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData, int32_t AItemSize);
};

}  // namespace orv
