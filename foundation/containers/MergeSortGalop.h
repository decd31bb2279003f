// The galloping searches of the merge sort (MergeSort.h): where a key goes in
// a sorted run, probing from a hint at distances 1, 3, 7, 15... then bisecting
// the last interval, so that a key far from the hint costs a logarithm of the
// distance. c(a, b) returns a negative, zero or positive number.
#pragma once

#include <cstdint>

namespace orv {

// The first position in base[0, len) whose item is not below key (the
// leftmost place among equal items), searched from base[hint].
template <class T, class Compare>
int32_t GalopGauche(const T& AKey, const T* ABase, int32_t ALen, int32_t AHint, Compare& AC) {
  int32_t lastOfs = 0;
  int32_t ofs = 1;
  if (AC(AKey, ABase[AHint]) > 0) {
    const int32_t maxOfs = ALen - AHint;
    while (ofs < maxOfs && AC(AKey, ABase[AHint + ofs]) > 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    lastOfs += AHint;
    ofs += AHint;
  } else {
    const int32_t maxOfs = AHint + 1;
    while (ofs < maxOfs && AC(AKey, ABase[AHint - ofs]) <= 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    const int32_t t = lastOfs;
    lastOfs = AHint - ofs;
    ofs = AHint - t;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
    if (AC(AKey, ABase[m]) > 0) {
      lastOfs = m + 1;
    } else {
      ofs = m;
    }
  }
  return ofs;
}

// The first position whose item is above key (the rightmost place among
// equal items).
template <class T, class Compare>
int32_t GalopDroite(const T& AKey, const T* ABase, int32_t ALen, int32_t AHint, Compare& AC) {
  int32_t ofs = 1;
  int32_t lastOfs = 0;
  if (AC(AKey, ABase[AHint]) < 0) {
    const int32_t maxOfs = AHint + 1;
    while (ofs < maxOfs && AC(AKey, ABase[AHint - ofs]) < 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    const int32_t t = lastOfs;
    lastOfs = AHint - ofs;
    ofs = AHint - t;
  } else {
    const int32_t maxOfs = ALen - AHint;
    while (ofs < maxOfs && AC(AKey, ABase[AHint + ofs]) >= 0) {
      lastOfs = ofs;
      ofs = (ofs << 1) + 1;
      if (ofs <= 0) ofs = maxOfs;
    }
    if (ofs > maxOfs) ofs = maxOfs;
    lastOfs += AHint;
    ofs += AHint;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
    if (AC(AKey, ABase[m]) < 0) {
      ofs = m;
    } else {
      lastOfs = m + 1;
    }
  }
  return ofs;
}

}  // namespace orv
