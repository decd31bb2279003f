// Stable merge sort of a range of an array (the database engine sorts arrays
// of articles with it before loading them into an index): the TimSort
// algorithm, which finds the runs already in order, extends short ones by
// binary insertion and merges them with galloping. Linear on sorted or
// reversed input.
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
  static constexpr int32_t MIN_MERGE = 32;
  static constexpr int32_t MIN_GALLOP = 7;
  static constexpr int32_t TAILLE_TAMPON_INITIALE = 256;
  // The collapse rule does not keep every run longer than the two above it,
  // so the pending runs can outnumber what the Fibonacci bound gives; this
  // leaves a wide margin over the worst case for 2^31 - 1 items.
  static constexpr int32_t TAILLE_PILE = 85;

  explicit TMergeSort(T* AItems) : a(AItems), tmp(reinterpret_cast<T*>(tampon)) {}
  TMergeSort(const TMergeSort&) = delete;
  TMergeSort& operator=(const TMergeSort&) = delete;

  template <class Compare>
  void Trier(int32_t lo, int32_t hi, Compare& c);

  static int32_t MinRunLength(int32_t n) {
    int32_t r = 0;
    while (n >= MIN_MERGE) {
      r |= (n & 1);
      n >>= 1;
    }
    return n + r;
  }

  template <class Compare>
  int32_t CountRunAndMakeAscending(int32_t lo, int32_t hi, Compare& c);
  template <class Compare>
  void BinarySort(int32_t lo, int32_t hi, int32_t start, Compare& c);
  template <class Compare>
  static int32_t GallopLeft(const T& key, const T* base, int32_t len, int32_t hint, Compare& c);
  template <class Compare>
  static int32_t GallopRight(const T& key, const T* base, int32_t len, int32_t hint, Compare& c);
  template <class Compare>
  void MergeCollapse(Compare& c);
  template <class Compare>
  void MergeForceCollapse(Compare& c);
  template <class Compare>
  void MergeAt(int32_t i, Compare& c);
  template <class Compare>
  void MergeLo(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Compare& c);
  template <class Compare>
  void MergeHi(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Compare& c);
  T* EnsureCapacity(int32_t minCapacity);

  [[noreturn]] static void ContratViole() {
    throw EArgumentException(u"Comparison method violates its general contract!");
  }
  static void Copier(T* dest, const T* src, int32_t n) { std::memmove(dest, src, static_cast<std::size_t>(n) * sizeof(T)); }

  T* a;
  int32_t minGallop = MIN_GALLOP;
  alignas(T) std::byte tampon[TAILLE_TAMPON_INITIALE * sizeof(T)];
  T* tmp;
  int32_t tmpLen = TAILLE_TAMPON_INITIALE;
  std::unique_ptr<std::byte[]> tamponTas;
  int32_t stackSize = 0;
  std::array<int32_t, TAILLE_PILE> runBase;
  std::array<int32_t, TAILLE_PILE> runLen;
};

template <class T>
template <class Compare>
void TMergeSort<T>::Trier(int32_t lo, int32_t hi, Compare& c) {
  int32_t nRemaining = hi - lo;
  if (nRemaining < 2) return;
  if (nRemaining < MIN_MERGE) {
    const int32_t initRunLen = CountRunAndMakeAscending(lo, hi, c);
    BinarySort(lo, hi, lo + initRunLen, c);
    return;
  }
  const int32_t minRun = MinRunLength(nRemaining);
  do {
    int32_t runLength = CountRunAndMakeAscending(lo, hi, c);
    if (runLength < minRun) {
      const int32_t force = nRemaining <= minRun ? nRemaining : minRun;
      BinarySort(lo, lo + force, lo + runLength, c);
      runLength = force;
    }
    if (stackSize == TAILLE_PILE) throw Exception(u"Erreur interne : pile de tri saturée.");
    runBase[stackSize] = lo;
    runLen[stackSize] = runLength;
    ++stackSize;
    MergeCollapse(c);
    lo += runLength;
    nRemaining -= runLength;
  } while (nRemaining != 0);
  MergeForceCollapse(c);
}

template <class T>
template <class Compare>
int32_t TMergeSort<T>::CountRunAndMakeAscending(int32_t lo, int32_t hi, Compare& c) {
  int32_t runHi = lo + 1;
  if (runHi == hi) return 1;
  if (c(a[runHi++], a[lo]) < 0) {
    while (runHi < hi && c(a[runHi], a[runHi - 1]) < 0) ++runHi;
    for (int32_t i = lo, j = runHi - 1; i < j; ++i, --j) std::swap(a[i], a[j]);
  } else {
    while (runHi < hi && c(a[runHi], a[runHi - 1]) >= 0) ++runHi;
  }
  return runHi - lo;
}

template <class T>
template <class Compare>
void TMergeSort<T>::BinarySort(int32_t lo, int32_t hi, int32_t start, Compare& c) {
  if (start == lo) ++start;
  for (; start < hi; ++start) {
    const T pivot = a[start];
    int32_t left = lo;
    int32_t right = start;
    while (left < right) {
      const int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(left + right) >> 1);
      if (c(pivot, a[mid]) < 0) {
        right = mid;
      } else {
        left = mid + 1;
      }
    }
    Copier(a + left + 1, a + left, start - left);
    a[left] = pivot;
  }
}

template <class T>
template <class Compare>
int32_t TMergeSort<T>::GallopLeft(const T& key, const T* base, int32_t len, int32_t hint, Compare& c) {
  int32_t lastOfs = 0;
  int32_t ofs = 1;
  if (c(key, base[hint]) > 0) {
    const int32_t maxOfs = len - hint;
    while (ofs < maxOfs && c(key, base[hint + ofs]) > 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    lastOfs += hint;
    ofs += hint;
  } else {
    const int32_t maxOfs = hint + 1;
    while (ofs < maxOfs && c(key, base[hint - ofs]) <= 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    const int32_t t = lastOfs;
    lastOfs = hint - ofs;
    ofs = hint - t;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
    if (c(key, base[m]) > 0) {
      lastOfs = m + 1;
    } else {
      ofs = m;
    }
  }
  return ofs;
}

template <class T>
template <class Compare>
int32_t TMergeSort<T>::GallopRight(const T& key, const T* base, int32_t len, int32_t hint, Compare& c) {
  int32_t ofs = 1;
  int32_t lastOfs = 0;
  if (c(key, base[hint]) < 0) {
    const int32_t maxOfs = hint + 1;
    while (ofs < maxOfs && c(key, base[hint - ofs]) < 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    const int32_t t = lastOfs;
    lastOfs = hint - ofs;
    ofs = hint - t;
  } else {
    const int32_t maxOfs = len - hint;
    while (ofs < maxOfs && c(key, base[hint + ofs]) >= 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    lastOfs += hint;
    ofs += hint;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
    if (c(key, base[m]) < 0) {
      ofs = m;
    } else {
      lastOfs = m + 1;
    }
  }
  return ofs;
}

// With the last three runs A, B, C (C the newest): when A <= B + C, B is
// merged with the smaller of A and C; else when B <= C, B and C are merged.
template <class T>
template <class Compare>
void TMergeSort<T>::MergeCollapse(Compare& c) {
  while (stackSize > 1) {
    int32_t n = stackSize - 2;
    if (n > 0 && runLen[n - 1] <= runLen[n] + runLen[n + 1]) {
      if (runLen[n - 1] < runLen[n + 1]) --n;
      MergeAt(n, c);
    } else if (runLen[n] <= runLen[n + 1]) {
      MergeAt(n, c);
    } else {
      break;
    }
  }
}

template <class T>
template <class Compare>
void TMergeSort<T>::MergeForceCollapse(Compare& c) {
  while (stackSize > 1) {
    int32_t n = stackSize - 2;
    if (n > 0 && runLen[n - 1] < runLen[n + 1]) --n;
    MergeAt(n, c);
  }
}

template <class T>
template <class Compare>
void TMergeSort<T>::MergeAt(int32_t i, Compare& c) {
  int32_t base1 = runBase[i];
  int32_t len1 = runLen[i];
  const int32_t base2 = runBase[i + 1];
  int32_t len2 = runLen[i + 1];
  runLen[i] = len1 + len2;
  if (i == stackSize - 3) {
    runBase[i + 1] = runBase[i + 2];
    runLen[i + 1] = runLen[i + 2];
  }
  --stackSize;

  // Items of run 1 that are not above run 2's first stay where they are,
  // and so do items of run 2 that are not below run 1's last.
  const int32_t k = GallopRight(a[base2], a + base1, len1, 0, c);
  base1 += k;
  len1 -= k;
  if (len1 == 0) return;
  len2 = GallopLeft(a[base1 + len1 - 1], a + base2, len2, len2 - 1, c);
  if (len2 == 0) return;
  if (len1 <= len2) {
    MergeLo(base1, len1, base2, len2, c);
  } else {
    MergeHi(base1, len1, base2, len2, c);
  }
}

template <class T>
template <class Compare>
void TMergeSort<T>::MergeLo(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Compare& c) {
  T* t = EnsureCapacity(len1);
  Copier(t, a + base1, len1);
  int32_t cursor1 = 0;
  int32_t cursor2 = base2;
  int32_t dest = base1;
  a[dest++] = a[cursor2++];
  if (--len2 == 0) {
    Copier(a + dest, t + cursor1, len1);
    return;
  }
  if (len1 == 1) {
    Copier(a + dest, a + cursor2, len2);
    a[dest + len2] = t[cursor1];
    return;
  }
  int32_t mg = minGallop;
  for (;;) {
    int32_t count1 = 0;
    int32_t count2 = 0;
    bool fin = false;
    // One side at a time until one of them wins often enough.
    do {
      if (c(a[cursor2], t[cursor1]) < 0) {
        a[dest++] = a[cursor2++];
        ++count2;
        count1 = 0;
        if (--len2 == 0) {
          fin = true;
          break;
        }
      } else {
        a[dest++] = t[cursor1++];
        ++count1;
        count2 = 0;
        if (--len1 == 1) {
          fin = true;
          break;
        }
      }
    } while ((count1 | count2) < mg);
    if (fin) break;
    // Galloping while either side yields long stretches.
    do {
      count1 = GallopRight(a[cursor2], t + cursor1, len1, 0, c);
      if (count1 != 0) {
        Copier(a + dest, t + cursor1, count1);
        dest += count1;
        cursor1 += count1;
        len1 -= count1;
        if (len1 <= 1) {
          fin = true;
          break;
        }
      }
      a[dest++] = a[cursor2++];
      if (--len2 == 0) {
        fin = true;
        break;
      }
      count2 = GallopLeft(t[cursor1], a + cursor2, len2, 0, c);
      if (count2 != 0) {
        Copier(a + dest, a + cursor2, count2);
        dest += count2;
        cursor2 += count2;
        len2 -= count2;
        if (len2 == 0) {
          fin = true;
          break;
        }
      }
      a[dest++] = t[cursor1++];
      if (--len1 == 1) {
        fin = true;
        break;
      }
      --mg;
    } while ((count1 >= MIN_GALLOP) | (count2 >= MIN_GALLOP));
    if (fin) break;
    if (mg < 0) mg = 0;
    mg += 2;
  }
  minGallop = mg < 1 ? 1 : mg;
  if (len1 == 1) {
    Copier(a + dest, a + cursor2, len2);
    a[dest + len2] = t[cursor1];
  } else if (len1 == 0) {
    ContratViole();
  } else {
    Copier(a + dest, t + cursor1, len1);
  }
}

template <class T>
template <class Compare>
void TMergeSort<T>::MergeHi(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Compare& c) {
  T* t = EnsureCapacity(len2);
  Copier(t, a + base2, len2);
  int32_t cursor1 = base1 + len1 - 1;
  int32_t cursor2 = len2 - 1;
  int32_t dest = base2 + len2 - 1;
  a[dest--] = a[cursor1--];
  if (--len1 == 0) {
    Copier(a + dest - (len2 - 1), t, len2);
    return;
  }
  if (len2 == 1) {
    dest -= len1;
    cursor1 -= len1;
    Copier(a + dest + 1, a + cursor1 + 1, len1);
    a[dest] = t[cursor2];
    return;
  }
  int32_t mg = minGallop;
  for (;;) {
    int32_t count1 = 0;
    int32_t count2 = 0;
    bool fin = false;
    do {
      if (c(t[cursor2], a[cursor1]) < 0) {
        a[dest--] = a[cursor1--];
        ++count1;
        count2 = 0;
        if (--len1 == 0) {
          fin = true;
          break;
        }
      } else {
        a[dest--] = t[cursor2--];
        ++count2;
        count1 = 0;
        if (--len2 == 1) {
          fin = true;
          break;
        }
      }
    } while ((count1 | count2) < mg);
    if (fin) break;
    do {
      count1 = len1 - GallopRight(t[cursor2], a + base1, len1, len1 - 1, c);
      if (count1 != 0) {
        dest -= count1;
        cursor1 -= count1;
        len1 -= count1;
        Copier(a + dest + 1, a + cursor1 + 1, count1);
        if (len1 == 0) {
          fin = true;
          break;
        }
      }
      a[dest--] = t[cursor2--];
      if (--len2 == 1) {
        fin = true;
        break;
      }
      count2 = len2 - GallopLeft(a[cursor1], t, len2, len2 - 1, c);
      if (count2 != 0) {
        dest -= count2;
        cursor2 -= count2;
        len2 -= count2;
        Copier(a + dest + 1, t + cursor2 + 1, count2);
        if (len2 <= 1) {
          fin = true;
          break;
        }
      }
      a[dest--] = a[cursor1--];
      if (--len1 == 0) {
        fin = true;
        break;
      }
      --mg;
    } while ((count1 >= MIN_GALLOP) | (count2 >= MIN_GALLOP));
    if (fin) break;
    if (mg < 0) mg = 0;
    mg += 2;
  }
  minGallop = mg < 1 ? 1 : mg;
  if (len2 == 1) {
    dest -= len1;
    cursor1 -= len1;
    Copier(a + dest + 1, a + cursor1 + 1, len1);
    a[dest] = t[cursor2];
  } else if (len2 == 0) {
    ContratViole();
  } else {
    Copier(a + dest - (len2 - 1), t, len2);
  }
}

// A larger buffer has the next power of two above the need (the need itself
// when that overflows).
template <class T>
T* TMergeSort<T>::EnsureCapacity(int32_t minCapacity) {
  if (tmpLen < minCapacity) {
    uint32_t n = static_cast<uint32_t>(minCapacity);
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    ++n;
    const int32_t newSize = n > static_cast<uint32_t>(INT32_MAX) ? minCapacity : static_cast<int32_t>(n);
    tamponTas.reset(new std::byte[static_cast<std::size_t>(newSize) * sizeof(T)]);
    tmp = reinterpret_cast<T*>(tamponTas.get());
    tmpLen = newSize;
  }
  return tmp;
}

}  // namespace orv
