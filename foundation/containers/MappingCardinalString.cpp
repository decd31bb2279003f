/*
 * Pairs stay in slots of FAssocs and are not moved to be sorted. The indexes hold slot numbers, in
 * key order and, on request, in value order, and lookups bisect those. SetValue finds the place,
 * writes the slot, then shifts the index, with one live count bounding both indexes. Arrays are
 * un-shared or resized before a write, because iterators hold the same arrays and must keep seeing
 * the old state.
 */
#include "foundation/containers/MappingCardinalString.h"

#include <algorithm>

namespace orv {

namespace {
// Arrays of the mapping grow by this many entries.
constexpr int32_t PasCroissanceMapping = 10;

// The key breaks ties, so equal texts under keys 3 and 8 keep distinct places and a search by text
// and key finds one exact entry.
int32_t ComparerPaires(const String& AV1, uint32_t AC1, const String& AV2, uint32_t AC2) {
  const int c = AV1.compare(AV2);  // code-unit order
  if (c != 0) return c < 0 ? -1 : 1;
  return AC1 < AC2 ? -1 : AC1 > AC2 ? 1 : 0;
}
}  // namespace

void TMappingCardinalString::Init(bool AAvecLookupInverse) {
  FAvecLookupInverse = AAvecLookupInverse;
  Clear();
}

// Old texts stay in their slots until overwritten; the zero counts put them out of reach.
void TMappingCardinalString::Clear() {
  FTrous.clear();
  FNbAssocs = 0;
  FNbAssocsIndexees = 0;
}

bool TMappingCardinalString::ChercherCle(uint32_t ACle, int32_t& APosition) const {
  const int32_t* index = FIndexParCle.Donnees();
  return RechercheDichotomique(
      0, FNbAssocsIndexees - 1,
      [&](int32_t AI) {
        const uint32_t cle = FAssocs[index[AI]].Cle;
        return cle < ACle ? -1 : cle > ACle ? 1 : 0;
      },
      APosition);
}

bool TMappingCardinalString::ChercherValeur(const String& AValeur, uint32_t ACle, int32_t& APosition) const {
  const int32_t* index = FIndexParValeur.Donnees();
  return RechercheDichotomique(
      0, FNbAssocsIndexees - 1,
      [&](int32_t AI) {
        const TAssociationCardinalString& a = FAssocs[index[AI]];
        return ComparerPaires(a.Valeur, a.Cle, AValeur, ACle);
      },
      APosition);
}

void TMappingCardinalString::InsererDansIndex(TableauPartage<int32_t>& AIndex, int32_t APosition,
                                              int32_t ASlot) {
  // Called before the live count counts the new entry.
  if (FNbAssocsIndexees == AIndex.Longueur())
    AIndex.Redimensionner(AIndex.Longueur() + PasCroissanceMapping, FNbAssocsIndexees);
  else
    AIndex.Unifier();
  int32_t* index = AIndex.DonneesModifiables();
  // Copies from the end because the ranges overlap: with slots 4, 7, 9 and position 1, 9 then 7
  // move right, leaving index 1 free.
  std::move_backward(index + APosition, index + FNbAssocsIndexees, index + FNbAssocsIndexees + 1);
  index[APosition] = ASlot;
}

void TMappingCardinalString::RetirerDeIndex(TableauPartage<int32_t>& AIndex, int32_t APosition) {
  AIndex.Unifier();
  int32_t* index = AIndex.DonneesModifiables();
  // The last position keeps a stale slot number until the caller lowers the live count.
  std::move(index + APosition + 1, index + FNbAssocsIndexees, index + APosition);
}

void TMappingCardinalString::SetValue(uint32_t ACle, const String& AValeur) {
  int32_t position;
  if (ChercherCle(ACle, position)) {
    const int32_t slot = FIndexParCle[position];
    if (FAssocs[slot].Valeur == AValeur) return;
    FAssocs.Unifier();
    if (FAvecLookupInverse) {
      // The entry leaves the value index and goes back at its new place.
      int32_t ancienne;
      // The old place must be found before the text changes, since the bisection reads texts
      // through the slots.
      ChercherValeur(FAssocs[slot].Valeur, ACle, ancienne);
      RetirerDeIndex(FIndexParValeur, ancienne);
      // Lowered for the moment so that the next search and insertion see the value index without
      // this pair; the key index needs no change.
      --FNbAssocsIndexees;
      FAssocs.DonneesModifiables()[slot].Valeur = AValeur;
      int32_t nouvelle;
      ChercherValeur(AValeur, ACle, nouvelle);
      InsererDansIndex(FIndexParValeur, nouvelle, slot);
      ++FNbAssocsIndexees;
    } else {
      FAssocs.DonneesModifiables()[slot].Valeur = AValeur;
    }
    return;
  }
  int32_t slot;
  if (!FTrous.empty()) {
    slot = FTrous.back();
    FTrous.pop_back();
    FAssocs.Unifier();
  } else {
    if (FNbAssocs == FAssocs.Longueur())
      FAssocs.Redimensionner(FAssocs.Longueur() + PasCroissanceMapping, FNbAssocs);
    else
      FAssocs.Unifier();
    slot = FNbAssocs++;
  }
  TAssociationCardinalString& a = FAssocs.DonneesModifiables()[slot];
  a.Cle = ACle;
  a.Valeur = AValeur;
  InsererDansIndex(FIndexParCle, position, slot);
  if (FAvecLookupInverse) {
    int32_t placeValeur;
    ChercherValeur(AValeur, ACle, placeValeur);
    InsererDansIndex(FIndexParValeur, placeValeur, slot);
  }
  // Counted only now, since both insertions rely on the old count.
  ++FNbAssocsIndexees;
}

String TMappingCardinalString::GetValue(uint32_t ACle) const {
  int32_t position;
  if (!ChercherCle(ACle, position)) return String();
  return FAssocs[FIndexParCle[position]].Valeur;
}

std::unique_ptr<TIterateurMappingClef> TMappingCardinalString::Keys(bool ATriParValeur, bool AReverse) const {
  return CreerPossede<TIterateurMappingClef>(*this, ATriParValeur, AReverse);
}

// The start lies one step outside the range: for 3 pairs, -1 up to 2, or 3 down to 0. An empty
// mapping starts at its limit. MoveNext must succeed before the current pair is read.
TIterateurMapping::TIterateurMapping(const TMappingCardinalString& AMapping, bool ATriParValeur, bool AReverse)
    : FIndex(ATriParValeur && AMapping.FAvecLookupInverse ? AMapping.FIndexParValeur : AMapping.FIndexParCle),
      FLimIndex(AReverse ? 0 : AMapping.FNbAssocsIndexees - 1),
      FIndexCourant(AReverse ? AMapping.FNbAssocsIndexees : -1),
      FReverse(AReverse),
      FAssocs(AMapping.FAssocs) {}

bool TIterateurMapping::MoveNext() {
  if (FIndexCourant == FLimIndex) return false;
  FIndexCourant += FReverse ? -1 : 1;
  return true;
}

}  // namespace orv
