// The merges of the merge sort (MergeSort.h): the collapse of the stack of
// pending runs, the merge of two neighbouring runs with galloping, and the
// merge buffer. Definitions of TMergeSort's members; included by MergeSort.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/containers/MergeSort.h"
#include "foundation/containers/MergeSortGalop.h"

namespace orv {

// With the last three runs A, B, C (C the newest): when A <= B + C, B is
// merged with the smaller of A and C; else when B <= C, B and C are merged.
template <class T>
template <class Compare>
void TMergeSort<T>::ReduirePile(Compare& AComparer) {
  // One merge can upset the length rule again, so the test is repeated from the new top. Lengths
  // 30, 20, 10 give 30 <= 20 + 10: 20 and 10 merge, then 30 <= 30 merges the rest into 60.
  while (FNombreSequences > 1) {
    int32_t n = FNombreSequences - 2;
    if (n > 0 && FLongueursSequences[n - 1] <= FLongueursSequences[n] + FLongueursSequences[n + 1]) {
      if (FLongueursSequences[n - 1] < FLongueursSequences[n + 1]) --n;
      FusionnerSequences(n, AComparer);
    } else if (FLongueursSequences[n] <= FLongueursSequences[n + 1]) {
      FusionnerSequences(n, AComparer);
    } else {
      break;
    }
  }
}

// Merges down to a single run, whether or not the lengths call for it. The middle run still goes
// with its shorter neighbour, the newest one on a tie.
template <class T>
template <class Compare>
void TMergeSort<T>::ViderPile(Compare& AComparer) {
  while (FNombreSequences > 1) {
    int32_t n = FNombreSequences - 2;
    if (n > 0 && FLongueursSequences[n - 1] < FLongueursSequences[n + 1]) --n;
    FusionnerSequences(n, AComparer);
  }
}

// Merges runs AIndice and AIndice + 1; AIndice must be the second or third entry from the top,
// since at most one run above the pair is moved down. Runs 1 3 5 8 and 4 6 9 are first trimmed to
// 5 8 and 4 6, as 1, 3 and 9 are already in place.
template <class T>
template <class Compare>
void TMergeSort<T>::FusionnerSequences(int32_t AIndice, Compare& AComparer) {
  int32_t base1 = FDebutsSequences[AIndice];
  int32_t len1 = FLongueursSequences[AIndice];
  const int32_t base2 = FDebutsSequences[AIndice + 1];
  int32_t len2 = FLongueursSequences[AIndice + 1];
  // The stack takes the full lengths before trimming, because the trimmed items still belong to
  // the merged run.
  FLongueursSequences[AIndice] = len1 + len2;
  if (AIndice == FNombreSequences - 3) {
    FDebutsSequences[AIndice + 1] = FDebutsSequences[AIndice + 2];
    FLongueursSequences[AIndice + 1] = FLongueursSequences[AIndice + 2];
  }
  --FNombreSequences;

  // Items of run 1 that are not above run 2's first stay where they are,
  // and so do items of run 2 that are not below run 1's last.
  const int32_t k = GalopDroite(FElements[base2], FElements + base1, len1, 0, AComparer);
  base1 += k;
  len1 -= k;
  if (len1 == 0) return;
  // Trimming run 1 took items from its front only, so this is still its last item, and the search
  // starts from the far end of run 2.
  len2 = GalopGauche(FElements[base1 + len1 - 1], FElements + base2, len2, len2 - 1, AComparer);
  if (len2 == 0) return;
  // The shorter side goes to the buffer, which therefore needs no more than half of the items
  // being merged.
  if (len1 <= len2) {
    FusionnerParLeBas(base1, len1, base2, len2, AComparer);
  } else {
    FusionnerParLeHaut(base1, len1, base2, len2, AComparer);
  }
}

// Merges upwards with run 1 in the buffer. It relies on the trimming: run 2's first item is below
// all of run 1, and run 1's last is above all of run 2. So 5 8 and 4 6 put out 4, then 5, and
// finish with 6 and the held back 8.
template <class T>
template <class Compare>
void TMergeSort<T>::FusionnerParLeBas(int32_t ADebut1, int32_t ALongueur1, int32_t ADebut2, int32_t ALongueur2,
                                      Compare& AComparer) {
  T* t = AssurerTampon(ALongueur1);
  Copier(t, FElements + ADebut1, ALongueur1);
  int32_t cursor1 = 0;
  int32_t cursor2 = ADebut2;
  // The gap cursor2 - dest equals the number of run 1 items still in the buffer, so a write cannot
  // reach an unread item of run 2.
  int32_t dest = ADebut1;
  FElements[dest++] = FElements[cursor2++];
  if (--ALongueur2 == 0) {
    Copier(FElements + dest, t + cursor1, ALongueur1);
    return;
  }
  if (ALongueur1 == 1) {
    // Source and destination are one slot apart and overlap as soon as two items move, so Copier
    // has to allow for that.
    Copier(FElements + dest, FElements + cursor2, ALongueur2);
    FElements[dest + ALongueur2] = t[cursor1];
    return;
  }
  int32_t mg = FSeuilGalop;
  for (;;) {
    // Each step resets the loser's count, so count1 | count2 is simply the current winner's
    // streak.
    int32_t count1 = 0;
    int32_t count2 = 0;
    bool fin = false;
    // One side at a time until one of them wins often enough.
    do {
      // Strictly below: on a tie the item of run 1 goes first, which keeps the sort stable.
      if (AComparer(FElements[cursor2], t[cursor1]) < 0) {
        FElements[dest++] = FElements[cursor2++];
        ++count2;
        count1 = 0;
        if (--ALongueur2 == 0) {
          fin = true;
          break;
        }
      } else {
        FElements[dest++] = t[cursor1++];
        ++count1;
        count2 = 0;
        // Stops at one, not zero: run 1's last item is above whatever remains of run 2 and must be
        // written after it.
        if (--ALongueur1 == 1) {
          fin = true;
          break;
        }
      }
    } while ((count1 | count2) < mg);
    if (fin) break;
    // Galloping while either side yields long stretches.
    do {
      count1 = GalopDroite(FElements[cursor2], t + cursor1, ALongueur1, 0, AComparer);
      if (count1 != 0) {
        Copier(FElements + dest, t + cursor1, count1);
        dest += count1;
        cursor1 += count1;
        ALongueur1 -= count1;
        // Zero can only come from a comparer that contradicts itself, and is caught after the
        // loop.
        if (ALongueur1 <= 1) {
          fin = true;
          break;
        }
      }
      // The search has just shown that this item precedes the rest of run 1, so it needs no
      // comparison.
      FElements[dest++] = FElements[cursor2++];
      if (--ALongueur2 == 0) {
        fin = true;
        break;
      }
      count2 = GalopGauche(t[cursor1], FElements + cursor2, ALongueur2, 0, AComparer);
      if (count2 != 0) {
        Copier(FElements + dest, FElements + cursor2, count2);
        dest += count2;
        cursor2 += count2;
        ALongueur2 -= count2;
        if (ALongueur2 == 0) {
          fin = true;
          break;
        }
      }
      FElements[dest++] = t[cursor1++];
      if (--ALongueur1 == 1) {
        fin = true;
        break;
      }
      // Each full round makes galloping easier to enter again, and leaving it costs 2: from 7, a
      // single round gives 6, then 8.
      --mg;
    } while ((count1 >= kSeuilGalop) | (count2 >= kSeuilGalop));
    if (fin) break;
    if (mg < 0) mg = 0;
    mg += 2;
  }
  // Kept for the next merge, which starts with the threshold this data has led to.
  FSeuilGalop = mg < 1 ? 1 : mg;
  if (ALongueur1 == 1) {
    Copier(FElements + dest, FElements + cursor2, ALongueur2);
    FElements[dest + ALongueur2] = t[cursor1];
  } else if (ALongueur1 == 0) {
    ContratViole();
  } else {
    Copier(FElements + dest, t + cursor1, ALongueur1);
  }
}

// The mirror image: run 2 is in the buffer and the result is written from the top down, so dest -
// cursor1 equals the run 2 items left. The last buffered item is held back because run 2's first
// is below all of run 1.
template <class T>
template <class Compare>
void TMergeSort<T>::FusionnerParLeHaut(int32_t ADebut1, int32_t ALongueur1, int32_t ADebut2, int32_t ALongueur2,
                                       Compare& AComparer) {
  T* t = AssurerTampon(ALongueur2);
  Copier(t, FElements + ADebut2, ALongueur2);
  int32_t cursor1 = ADebut1 + ALongueur1 - 1;
  int32_t cursor2 = ALongueur2 - 1;
  int32_t dest = ADebut2 + ALongueur2 - 1;
  FElements[dest--] = FElements[cursor1--];
  if (--ALongueur1 == 0) {
    Copier(FElements + dest - (ALongueur2 - 1), t, ALongueur2);
    return;
  }
  if (ALongueur2 == 1) {
    // Run 1's rest moves up one slot, and the single buffered item takes the slot freed below it.
    dest -= ALongueur1;
    cursor1 -= ALongueur1;
    Copier(FElements + dest + 1, FElements + cursor1 + 1, ALongueur1);
    FElements[dest] = t[cursor2];
    return;
  }
  int32_t mg = FSeuilGalop;
  for (;;) {
    int32_t count1 = 0;
    int32_t count2 = 0;
    bool fin = false;
    do {
      // On a tie the item of run 2 takes the higher place, so equal items keep their order here
      // too.
      if (AComparer(t[cursor2], FElements[cursor1]) < 0) {
        FElements[dest--] = FElements[cursor1--];
        ++count1;
        count2 = 0;
        if (--ALongueur1 == 0) {
          fin = true;
          break;
        }
      } else {
        FElements[dest--] = t[cursor2--];
        ++count2;
        count1 = 0;
        if (--ALongueur2 == 1) {
          fin = true;
          break;
        }
      }
    } while ((count1 | count2) < mg);
    if (fin) break;
    do {
      // The search gives a position from the start, while the items to move are those after it:
      // with 6 left and position 4, the last 2 move.
      count1 = ALongueur1 - GalopDroite(t[cursor2], FElements + ADebut1, ALongueur1, ALongueur1 - 1, AComparer);
      if (count1 != 0) {
        dest -= count1;
        cursor1 -= count1;
        ALongueur1 -= count1;
        Copier(FElements + dest + 1, FElements + cursor1 + 1, count1);
        if (ALongueur1 == 0) {
          fin = true;
          break;
        }
      }
      FElements[dest--] = t[cursor2--];
      if (--ALongueur2 == 1) {
        fin = true;
        break;
      }
      // Counts the buffered items not below run 1's current one; equal ones are included and so
      // land after it.
      count2 = ALongueur2 - GalopGauche(FElements[cursor1], t, ALongueur2, ALongueur2 - 1, AComparer);
      if (count2 != 0) {
        dest -= count2;
        cursor2 -= count2;
        ALongueur2 -= count2;
        Copier(FElements + dest + 1, t + cursor2 + 1, count2);
        if (ALongueur2 <= 1) {
          fin = true;
          break;
        }
      }
      FElements[dest--] = FElements[cursor1--];
      if (--ALongueur1 == 0) {
        fin = true;
        break;
      }
      --mg;
    } while ((count1 >= kSeuilGalop) | (count2 >= kSeuilGalop));
    if (fin) break;
    if (mg < 0) mg = 0;
    mg += 2;
  }
  FSeuilGalop = mg < 1 ? 1 : mg;
  if (ALongueur2 == 1) {
    dest -= ALongueur1;
    cursor1 -= ALongueur1;
    Copier(FElements + dest + 1, FElements + cursor1 + 1, ALongueur1);
    FElements[dest] = t[cursor2];
  } else if (ALongueur2 == 0) {
    ContratViole();
  } else {
    // Run 1 is used up, so the buffered items exactly fill the slots ending at dest.
    Copier(FElements + dest - (ALongueur2 - 1), t, ALongueur2);
  }
}

// A larger buffer has the next power of two above the need (the need itself
// when that overflows).
template <class T>
T* TMergeSort<T>::AssurerTampon(int32_t ACapaciteMin) {
  if (FLongueurTampon < ACapaciteMin) {
    uint32_t n = static_cast<uint32_t>(ACapaciteMin);
    // Copies the highest set bit into every lower one, so that adding 1 gives a power of two: 5
    // becomes 7, then 8, while 8 becomes 15, then 16.
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    ++n;
    const int32_t newSize = n > static_cast<uint32_t>(INT32_MAX) ? ACapaciteMin : static_cast<int32_t>(n);
    // Old contents are not carried over, as each merge fills the buffer right after asking for it.
    FTamponTas.reset(new std::byte[static_cast<std::size_t>(newSize) * sizeof(T)]);
    FTampon = reinterpret_cast<T*>(FTamponTas.get());
    FLongueurTampon = newSize;
  }
  return FTampon;
}

}  // namespace orv
