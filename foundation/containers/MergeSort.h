// Stable merge sort of a range of an array (the database engine sorts arrays
// of articles with it before loading them into an index): the TimSort
// algorithm, which finds the runs already in order, extends short ones by
// binary insertion and merges them with galloping. Linear on sorted or
// reversed input. This unit holds the sort and its runs; the merges are in
// MergeSortFusion.h, the galloping searches in MergeSortGalop.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "platform/rtl/Exceptions.h"

namespace orv {

template <class T>
class TMergeSort {
  static_assert(std::is_trivially_copyable_v<T>, "the sort moves items as raw bytes");

public:
  // Sorts AArray[AFrom, ATo) with ACompare(a, b) returning a negative, zero or
  // positive number. Equal items keep their order.
  template <class Compare>
  static void Sort(std::span<T> AArray, int32_t AFrom, int32_t ATo, Compare&& ACompare) {
    if (AFrom > ATo) throw EArgumentException(u"fromIndex > toIndex");
    if (AFrom < 0) throw ERangeError(u"fromIndex < 0");
    if (static_cast<std::size_t>(ATo) > AArray.size()) throw ERangeError(u"toIndex > arrayLen");
    TMergeSort<T> tri(AArray.data());
    tri.Trier(AFrom, ATo, ACompare);
  }
  template <class Compare>
  static void Sort(std::span<T> AArray, Compare&& ACompare) {
    Sort(AArray, 0, static_cast<int32_t>(AArray.size()), std::forward<Compare>(ACompare));
  }

private:
  static constexpr int32_t kLongueurFusionMin = 32;
  static constexpr int32_t kSeuilGalop = 7;
  static constexpr int32_t kTailleTamponInitiale = 256;
  // The collapse rule does not keep every run longer than the two above it,
  // so the pending runs can outnumber what the Fibonacci bound gives; this
  // leaves a wide margin over the worst case for 2^31 - 1 items.
  static constexpr int32_t kTaillePile = 85;

  explicit TMergeSort(T* AItems) : FElements(AItems), FTampon(reinterpret_cast<T*>(FTamponLocal)) {}
  TMergeSort(const TMergeSort&) = delete;
  TMergeSort& operator=(const TMergeSort&) = delete;

  // Runs and insertion.
  template <class Compare>
  void Trier(int32_t ADebut, int32_t AFin, Compare& AComparer);

  static int32_t LongueurSequenceMin(int32_t AN) {
    int32_t r = 0;
    while (AN >= kLongueurFusionMin) {
      r |= (AN & 1);
      AN >>= 1;
    }
    return AN + r;
  }

  template <class Compare>
  int32_t MesurerSequence(int32_t ADebut, int32_t AFin, Compare& AComparer);
  template <class Compare>
  void TrierParInsertion(int32_t ADebut, int32_t AFin, int32_t ADepart, Compare& AComparer);
  // Merging (MergeSortFusion.h).
  template <class Compare>
  void ReduirePile(Compare& AComparer);
  template <class Compare>
  void ViderPile(Compare& AComparer);
  template <class Compare>
  void FusionnerSequences(int32_t AIndice, Compare& AComparer);
  template <class Compare>
  void FusionnerParLeBas(int32_t ADebut1, int32_t ALongueur1, int32_t ADebut2, int32_t ALongueur2, Compare& AComparer);
  template <class Compare>
  void FusionnerParLeHaut(int32_t ADebut1, int32_t ALongueur1, int32_t ADebut2, int32_t ALongueur2, Compare& AComparer);
  T* AssurerTampon(int32_t ACapaciteMin);

  [[noreturn]] static void ContratViole() {
    throw EArgumentException(u"Comparison method violates its general contract!");
  }
  static void Copier(T* ADest, const T* ASrc, int32_t AN) {
    std::memmove(ADest, ASrc, static_cast<std::size_t>(AN) * sizeof(T));
  }

  T* FElements;
  int32_t FSeuilGalop = kSeuilGalop;
  alignas(T) std::byte FTamponLocal[kTailleTamponInitiale * sizeof(T)];
  T* FTampon;
  int32_t FLongueurTampon = kTailleTamponInitiale;
  std::unique_ptr<std::byte[]> FTamponTas;
  int32_t FNombreSequences = 0;
  std::array<int32_t, kTaillePile> FDebutsSequences;
  std::array<int32_t, kTaillePile> FLongueursSequences;
};

template <class T>
template <class Compare>
void TMergeSort<T>::Trier(int32_t ADebut, int32_t AFin, Compare& AComparer) {
  int32_t nRemaining = AFin - ADebut;
  if (nRemaining < 2) return;
  if (nRemaining < kLongueurFusionMin) {
    const int32_t initRunLen = MesurerSequence(ADebut, AFin, AComparer);
    TrierParInsertion(ADebut, AFin, ADebut + initRunLen, AComparer);
    return;
  }
  const int32_t minRun = LongueurSequenceMin(nRemaining);
  do {
    int32_t runLength = MesurerSequence(ADebut, AFin, AComparer);
    if (runLength < minRun) {
      const int32_t force = nRemaining <= minRun ? nRemaining : minRun;
      TrierParInsertion(ADebut, ADebut + force, ADebut + runLength, AComparer);
      runLength = force;
    }
    if (FNombreSequences == kTaillePile) throw Exception(u"Erreur interne : pile de tri saturée.");
    FDebutsSequences[FNombreSequences] = ADebut;
    FLongueursSequences[FNombreSequences] = runLength;
    ++FNombreSequences;
    ReduirePile(AComparer);
    ADebut += runLength;
    nRemaining -= runLength;
  } while (nRemaining != 0);
  ViderPile(AComparer);
}

template <class T>
template <class Compare>
int32_t TMergeSort<T>::MesurerSequence(int32_t ADebut, int32_t AFin, Compare& AComparer) {
  int32_t runHi = ADebut + 1;
  if (runHi == AFin) return 1;
  if (AComparer(FElements[runHi++], FElements[ADebut]) < 0) {
    while (runHi < AFin && AComparer(FElements[runHi], FElements[runHi - 1]) < 0) ++runHi;
    for (int32_t i = ADebut, j = runHi - 1; i < j; ++i, --j) std::swap(FElements[i], FElements[j]);
  } else {
    while (runHi < AFin && AComparer(FElements[runHi], FElements[runHi - 1]) >= 0) ++runHi;
  }
  return runHi - ADebut;
}

template <class T>
template <class Compare>
void TMergeSort<T>::TrierParInsertion(int32_t ADebut, int32_t AFin, int32_t ADepart, Compare& AComparer) {
  if (ADepart == ADebut) ++ADepart;
  for (; ADepart < AFin; ++ADepart) {
    const T pivot = FElements[ADepart];
    int32_t left = ADebut;
    int32_t right = ADepart;
    while (left < right) {
      const int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(left + right) >> 1);
      if (AComparer(pivot, FElements[mid]) < 0) {
        right = mid;
      } else {
        left = mid + 1;
      }
    }
    Copier(FElements + left + 1, FElements + left, ADepart - left);
    FElements[left] = pivot;
  }
}

}  // namespace orv

// The merges, which complete the class.
#include "foundation/containers/MergeSortFusion.h"
