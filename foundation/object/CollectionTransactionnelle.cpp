/*
 * Keeps a sorted set of numbers on top of the transactional array: a binary search finds the
 * place, then Inserer or Supprimer makes the change, so an open transaction journals it.
 */
#include "foundation/object/CollectionTransactionnelle.h"

namespace orv {

template class TCollection_Transactionnelle<uint32_t>;
template class TCollection_Transactionnelle<void*>;

bool TEnsemble_Transactionnel::Chercher(uint32_t AValeur, int32_t& APosition) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  const uint32_t* items = Items();
  while (hi >= lo) {
    const int32_t mid = (lo + hi) / 2;
    if (items[mid] < AValeur) {
      lo = mid + 1;
    } else if (items[mid] == AValeur) {
      APosition = mid;
      return true;
    } else {
      hi = mid - 1;
    }
  }
  // In {2, 5, 9}, a search for 6 ends with lo = 2, the index of 9, where inserting keeps the
  // order.
  APosition = lo;
  return false;
}

bool TEnsemble_Transactionnel::Ajouter(uint32_t AValeur) {
  int32_t position;
  if (Chercher(AValeur, position)) return false;
  Inserer(position, AValeur);
  return true;
}

bool TEnsemble_Transactionnel::Enlever(uint32_t AValeur) {
  if (Count() == 0) return false;
  int32_t position;
  if (!Chercher(AValeur, position)) return false;
  Supprimer(position);
  return true;
}

}  // namespace orv
