// Arrays of the in-memory tables that a rolled-back transaction must restore:
// the article lists (references) and the sets of free numbers (32-bit). While
// a transaction is open every change records its inverse in a rollback
// journal; clearing inside a transaction hands the whole array to the journal
// once. Positions are trusted: the tables keep them in range.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/object/JournalRollback.h"

namespace orv {

template <class T>
class TCollection_Transactionnelle {
  static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 4 || sizeof(T) == 8),
                "items are 4- or 8-byte values");

public:
  static constexpr int32_t CapaciteInitiale = 20;

  TCollection_Transactionnelle() = default;
  virtual ~TCollection_Transactionnelle() {
    FJournal.reset();
    std::free(FItems);
  }
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;

  int32_t Count() const { return FCount; }
  int32_t Capacite() const { return FCapacite; }
  T operator[](int32_t AIndex) const { return FItems[AIndex]; }
  const T* Items() const { return FItems; }
  bool EnTransaction() const { return FJournal != nullptr; }

  void Inserer(int32_t APosition, T AValeur);
  T Supprimer(int32_t APosition);
  void Deplacer(int32_t ADepuis, int32_t AVers);
  // Outside a transaction the block is kept for reuse.
  void Vider();

  void InitTrans();
  void Commit();
  void Rollback();

protected:
  // Replays one inverse operation (the journal is detached meanwhile).
  virtual void AppliquerOperation(const TypeOpRollback& AOp);
  // Subclasses that record their own operations (opSet) do it through here;
  // nil outside transactions.
  TJournalRollbackCollection* Journal() const { return FJournal.get(); }
  T* ItemsModifiables() { return FItems; }

private:
  void Agrandir(int32_t ANouvelleCapacite) {
    void* items = std::realloc(FItems, static_cast<std::size_t>(ANouvelleCapacite) * sizeof(T));
    if (items == nullptr) throw std::bad_alloc();
    FItems = static_cast<T*>(items);
    FCapacite = ANouvelleCapacite;
  }

  int32_t FCount = 0;
  int32_t FCapacite = 0;
  T* FItems = nullptr;
  std::unique_ptr<TJournalRollbackCollection> FJournal;
};

template <class T>
void TCollection_Transactionnelle<T>::Inserer(int32_t APosition, T AValeur) {
  if (FItems == nullptr) {
    Agrandir(CapaciteInitiale);
    FItems[0] = AValeur;
    FCount = 1;
  } else {
    if (FCount == FCapacite) Agrandir(FCapacite + FCapacite / 2 + 1);
    std::memmove(FItems + APosition + 1, FItems + APosition, (FCount - APosition) * sizeof(T));
    FItems[APosition] = AValeur;
    ++FCount;
  }
  if (FJournal) FJournal->AddOp(opDel, APosition, AValeur);
}

template <class T>
T TCollection_Transactionnelle<T>::Supprimer(int32_t APosition) {
  const T valeur = FItems[APosition];
  if (APosition < FCount - 1) {
    std::memmove(FItems + APosition, FItems + APosition + 1, (FCount - APosition - 1) * sizeof(T));
    std::memset(static_cast<void*>(FItems + FCount - 1), 0, sizeof(T));
  }
  --FCount;
  if (FJournal) FJournal->AddOp(opInsert, APosition, valeur);
  return valeur;
}

template <class T>
void TCollection_Transactionnelle<T>::Deplacer(int32_t ADepuis, int32_t AVers) {
  if (ADepuis == AVers) return;
  const T valeur = FItems[ADepuis];
  if (ADepuis < AVers) {
    std::memmove(FItems + ADepuis, FItems + ADepuis + 1, (AVers - ADepuis) * sizeof(T));
  } else {
    std::memmove(FItems + AVers + 1, FItems + AVers, (ADepuis - AVers) * sizeof(T));
  }
  FItems[AVers] = valeur;
  if (FJournal) FJournal->AddOpMove(AVers, ADepuis);
}

template <class T>
void TCollection_Transactionnelle<T>::Vider() {
  if (FJournal) {
    void* items = FItems;
    FJournal->AddRestore(FCount, FCapacite, items, 0);
    FItems = static_cast<T*>(items);
  } else {
    FCount = 0;
  }
}

template <class T>
void TCollection_Transactionnelle<T>::AppliquerOperation(const TypeOpRollback& AOp) {
  switch (AOp.Genre) {
    case opInsert: {
      const auto d = AOp.Donnees<DonneesOpValeur<T>>();
      Inserer(d.Position, d.Valeur);
      break;
    }
    case opDel:
      Supprimer(AOp.Donnees<DonneesOpValeur<T>>().Position);
      break;
    case opMove: {
      // Recorded as (where the element went, where it came from): it goes back.
      const auto d = AOp.Donnees<DonneesOpMove>();
      Deplacer(d.Position1, d.Position2);
      break;
    }
    case opSet: {
      const auto d = AOp.Donnees<DonneesOpValeur<T>>();
      FItems[d.Position] = d.Valeur;
      break;
    }
    case opRestore:
      break;
  }
}

template <class T>
void TCollection_Transactionnelle<T>::InitTrans() {
  if (!FJournal) FJournal = std::make_unique<TJournalRollbackCollection>();
  FJournal->InitNewTrans();
}

template <class T>
void TCollection_Transactionnelle<T>::Commit() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  if (FJournal->NbTrans() == 1) {
    FJournal.reset();
  } else {
    FJournal->CommitTransInterne();
  }
}

template <class T>
void TCollection_Transactionnelle<T>::Rollback() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  // Detached, so that the replay records nothing.
  std::unique_ptr<TJournalRollbackCollection> journal = std::move(FJournal);
  journal->RollbackTrans([this, &journal](TypeOpRollback& AOp) {
    if (AOp.Genre != opRestore) {
      AppliquerOperation(AOp);
      return;
    }
    const auto d = AOp.Donnees<DonneesOpRestore>();
    if (d.Count < 0) return;
    std::free(FItems);
    FItems = static_cast<T*>(d.Bloc);
    FCount = d.Count;
    FCapacite = d.Capacite;
    journal->BackupRestaure(&AOp);
  });
  if (journal->NbTrans() > 0) FJournal = std::move(journal);
}

// Collections of 32-bit numbers that can take a value out by value.
class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<uint32_t> {
public:
  virtual void SupprimerValeur(uint32_t AValeur) = 0;
};

// Set of 32-bit numbers kept in increasing unsigned order, without duplicates
// (the free numbers of a table).
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
public:
  // True and the position when present; false and the insertion position otherwise.
  bool Chercher(uint32_t AValeur, int32_t& APosition) const;
  // True when added (false when already present).
  bool Ajouter(uint32_t AValeur);
  // True when it was present.
  bool Enlever(uint32_t AValeur);
  void SupprimerValeur(uint32_t AValeur) override { Enlever(AValeur); }
};

}  // namespace orv
