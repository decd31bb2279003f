/*
 * A first-in, first-out queue linked through the objects' own FSuivant: Empiler adds at the tail
 * and TryDepiler takes from the head. The queue owns what it links, and ownership passes through
 * unique_ptr on the way in and out. Both end pointers are null together when it is empty.
 */
#include "foundation/object/PileObjetsEmpilables.h"

namespace orv {

TPileObjetsEmpilables::~TPileObjetsEmpilables() {
  if (!EstVide()) Vider();
}

void TPileObjetsEmpilables::Empiler(std::unique_ptr<TObjetEmpilable> AObjetEmpilable) {
  if (!AObjetEmpilable) return;
  TObjetEmpilable* objet = AObjetEmpilable.release();
  objet->FSuivant = nullptr;
  if (FDernierObjetEmpilable == nullptr) {
    FPremierObjetEmpilable = objet;
  } else {
    FDernierObjetEmpilable->FSuivant = objet;
  }
  FDernierObjetEmpilable = objet;
}

// Only the head is compared with APasLui: when it matches, nothing is taken, even if others
// follow.
bool TPileObjetsEmpilables::TryDepiler(std::unique_ptr<TObjetEmpilable>& AObjetEmpilable,
                                       const TObjetEmpilable* APasLui) {
  TObjetEmpilable* tete = FPremierObjetEmpilable;
  if (tete == nullptr || tete == APasLui) return false;
  FPremierObjetEmpilable = tete->FSuivant;
  if (FPremierObjetEmpilable == nullptr) FDernierObjetEmpilable = nullptr;
  tete->FSuivant = nullptr;
  AObjetEmpilable.reset(tete);
  return true;
}

void TPileObjetsEmpilables::Vider() {
  TObjetEmpilable* objet = FPremierObjetEmpilable;
  // Detached before the deletions, so a destructor that looks at the queue finds it empty.
  FPremierObjetEmpilable = nullptr;
  FDernierObjetEmpilable = nullptr;
  while (objet != nullptr) {
    TObjetEmpilable* suivant = objet->FSuivant;
    delete objet;
    objet = suivant;
  }
}

void TPileObjetsEmpilables::TransfererDepuis(TPileObjetsEmpilables& APile) {
  // Without these tests, an empty APile would null the tail of a filled queue, and a self-transfer
  // would close the chain into a loop and lose it.
  if (&APile == this || APile.EstVide()) return;
  if (FDernierObjetEmpilable == nullptr) {
    FPremierObjetEmpilable = APile.FPremierObjetEmpilable;
  } else {
    // Splices without visiting the objects: a, b followed by c, d gives a, b, c, d.
    FDernierObjetEmpilable->FSuivant = APile.FPremierObjetEmpilable;
  }
  FDernierObjetEmpilable = APile.FDernierObjetEmpilable;
  APile.FPremierObjetEmpilable = nullptr;
  APile.FDernierObjetEmpilable = nullptr;
}

}  // namespace orv
