/*
 * Keeps name and value pairs in numbered slots that do not move, and sorts slot numbers instead of
 * pairs. FIndexCles lists the slots in key order; FIndexValeurs, filled on request, lists them by
 * value then key; FTrous holds the freed slots for reuse. Definir makes the changes to single
 * pairs and must keep these arrays in step, taking a slot out of the value index before its value
 * changes. When values are owned, one is released after the last key that holds it has gone.
 */
#include "foundation/containers/AssociationString.h"

#include <algorithm>
#include <memory>

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/containers/TableauPartage.h"

namespace orv {

namespace {
// Arrays of the associations grow by this many entries.
constexpr size_t PasCroissance = 20;

// Called just before an insertion. Reserving by a fixed step when the array is full keeps small
// associations small.
template <class C>
void PrevoirPlace(std::vector<C>& AV) {
  if (AV.size() == AV.capacity()) AV.reserve(AV.size() + PasCroissance);
}

int32_t ComparerCles(StringView AA, StringView AB) {
  const int c = AA.compare(AB);  // code-unit order
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
}  // namespace

template <class V>
TAssociationStringBase<V>::TAssociationStringBase(bool AAutoLiberation, V ASentinelle, bool APossedeValeurs,
                                                  bool AAvecLookupInverse)
    : TObjetInterfacable(AAutoLiberation),
      FPossedeValeurs(APossedeValeurs),
      FAvecLookupInverse(AAvecLookupInverse),
      FSentinelle(ASentinelle) {}

template <class V>
TAssociationStringBase<V>::~TAssociationStringBase() {
  // The owned values were released by the class that owns them (its
  // destructor empties the association while it can still release them).
}

template <class V>
void TAssociationStringBase<V>::LibererValeur(V&) {}

// When the key is absent, APosition is the place where it has to be inserted; Definir relies on
// this. An empty association searches the range 0 to -1.
template <class V>
bool TAssociationStringBase<V>::ChercherCle(StringView ACle, int32_t& APosition) const {
  return RechercheDichotomique(
      0, FNombreCles - 1, [&](int32_t AI) { return ComparerCles(FAssocs[FIndexCles[AI]].Cle, ACle); }, APosition);
}

// Values in their natural order (numbers, or objects by reference), then keys.
template <class V>
bool TAssociationStringBase<V>::ChercherValeur(V AValeur, StringView ACle, int32_t& APosition) const {
  return RechercheDichotomique(
      0, static_cast<int32_t>(FIndexValeurs.size()) - 1,
      [&](int32_t AI) {
        const TAssoc& a = FAssocs[FIndexValeurs[AI]];
        // Breaking ties by key gives every pair a single place, so equal values can still be told
        // apart: 5 under a comes before 5 under b.
        const int32_t c = OrdreNaturel<V>::Comparer(a.Valeur, AValeur);
        return c != 0 ? c : ComparerCles(a.Cle, ACle);
      },
      APosition);
}

// With the reverse index this is a binary search, without it a scan of the live keys. Freed slots
// are not seen, as no index lists them.
template <class V>
bool TAssociationStringBase<V>::ValeurTenue(V AValeur) const {
  if (FAvecLookupInverse) {
    // The first entry of that value, whatever its key, follows every smaller value.
    const auto p = std::lower_bound(FIndexValeurs.begin(), FIndexValeurs.end(), AValeur, [this](int32_t ASlot, V AV) {
      return OrdreNaturel<V>::Comparer(FAssocs[ASlot].Valeur, AV) < 0;
    });
    return p != FIndexValeurs.end() && FAssocs[*p].Valeur == AValeur;
  }
  return std::any_of(FIndexCles.begin(), FIndexCles.end(),
                     [&](int32_t ASlot) { return FAssocs[ASlot].Valeur == AValeur; });
}

// Must run after the slot and the indexes have been updated, otherwise the value would be found in
// the pair that is giving it up and would not be released.
template <class V>
void TAssociationStringBase<V>::RelacherSiLibre(V AValeur) {
  if (FPossedeValeurs && AValeur != FSentinelle && !ValeurTenue(AValeur)) LibererValeur(AValeur);
}

// Serves both to find a slot in the value index and, for a slot already filled but not yet listed,
// to find where to insert it. The slot must therefore hold its key and value when this is called.
template <class V>
int32_t TAssociationStringBase<V>::PositionValeur(int32_t ASlot) const {
  int32_t position = 0;
  ChercherValeur(FAssocs[ASlot].Valeur, FAssocs[ASlot].Cle, position);
  return position;
}

// The sentinel removes, another value replaces or adds. For example b = 7 takes slot 0 and a = 7
// takes slot 1, so FIndexCles is {1, 0}. Removing b leaves {1} and puts 0 in FTrous; the value 7
// is kept because a holds it, and the next new key reuses slot 0.
template <class V>
void TAssociationStringBase<V>::Definir(const String& ACle, V AValeur) {
  int32_t position;
  const bool trouvee = ChercherCle(ACle, position);
  if (AValeur == FSentinelle) {
    if (!trouvee) return;
    const int32_t slot = FIndexCles[position];
    // The search reads the old value and key from the slot, so this comes before they are cleared.
    if (FAvecLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionValeur(slot));
    FIndexCles.erase(FIndexCles.begin() + position);
    --FNombreCles;
    PrevoirPlace(FTrous);
    FTrous.push_back(slot);
    const V ancienne = std::exchange(FAssocs[slot].Valeur, FSentinelle);
    FAssocs[slot].Cle.clear();
    RelacherSiLibre(ancienne);
    return;
  }
  if (trouvee) {
    const int32_t slot = FIndexCles[position];
    if (FAssocs[slot].Valeur == AValeur) return;
    // The slot leaves the index under its old value and returns under the new one. Changing the
    // value while it is still listed would leave the index unsorted for the search.
    if (FAvecLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionValeur(slot));
    const V ancienne = std::exchange(FAssocs[slot].Valeur, AValeur);
    if (FAvecLookupInverse) FIndexValeurs.insert(FIndexValeurs.begin() + PositionValeur(slot), slot);
    // The value replaced is released too when no other key holds it.
    RelacherSiLibre(ancienne);
    return;
  }
  int32_t slot;
  if (!FTrous.empty()) {
    slot = FTrous.back();
    FTrous.pop_back();
  } else {
    if (FNbSlots == static_cast<int32_t>(FAssocs.size())) {
      PrevoirPlace(FAssocs);
      FAssocs.push_back(TAssoc{String(), FSentinelle});
    }
    slot = FNbSlots++;
  }
  // Filled before the value index is touched, since PositionValeur reads the slot.
  FAssocs[slot] = TAssoc{ACle, AValeur};
  PrevoirPlace(FIndexCles);
  // position is still valid from the search at the top, because FIndexCles has not changed since.
  FIndexCles.insert(FIndexCles.begin() + position, slot);
  if (FAvecLookupInverse) {
    PrevoirPlace(FIndexValeurs);
    FIndexValeurs.insert(FIndexValeurs.begin() + PositionValeur(slot), slot);
  }
  ++FNombreCles;
}

template <class V>
V TAssociationStringBase<V>::Valeur(StringView ACle) const {
  int32_t position;
  return ChercherCle(ACle, position) ? FAssocs[FIndexCles[position]].Valeur : FSentinelle;
}

template <class V>
bool TAssociationStringBase<V>::PremiereValeur(V& AValeur) {
  FCurseurValeurs = -1;
  return ValeurSuivante(AValeur);
}

// The cursor is a position in FIndexValeurs. With values 5, 5, 8 it stops at 0, then at 2, then
// the walk ends: AValeur is left as it was and the cursor returns to -1, so a further call would
// start again. Definir does not adjust the cursor, so the association must stay unchanged during a
// walk.
template <class V>
bool TAssociationStringBase<V>::ValeurSuivante(V& AValeur) {
  const int32_t nombre = FAvecLookupInverse ? static_cast<int32_t>(FIndexValeurs.size()) : 0;
  int32_t i = FCurseurValeurs + 1;
  // Entries of the value just given are skipped: each value comes once.
  if (FCurseurValeurs >= 0)
    while (i < nombre && FAssocs[FIndexValeurs[i]].Valeur == FAssocs[FIndexValeurs[FCurseurValeurs]].Valeur) ++i;
  if (i >= nombre) {
    FCurseurValeurs = -1;
    return false;
  }
  FCurseurValeurs = i;
  AValeur = FAssocs[FIndexValeurs[i]].Valeur;
  return true;
}

template <class V>
void TAssociationStringBase<V>::Vider() {
  if (FPossedeValeurs) {
    // Each distinct value once, in value order.
    std::vector<V> valeurs;
    valeurs.reserve(FIndexCles.size());
    for (int32_t slot : FIndexCles) valeurs.push_back(FAssocs[slot].Valeur);
    // Sorting puts equal values side by side, which unique needs in order to drop the repeats; an
    // object held by two names is then freed once.
    std::sort(valeurs.begin(), valeurs.end(), [](V AA, V AB) { return OrdreNaturel<V>::Comparer(AA, AB) < 0; });
    valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
    // The keys disappear before the first release, so a lookup made from an object's destructor
    // finds nothing rather than a freed object.
    FIndexCles.clear();
    FIndexValeurs.clear();
    FNombreCles = 0;
    for (V& v : valeurs)
      if (v != FSentinelle) LibererValeur(v);
  }
  FAssocs.clear();
  FTrous.clear();
  FIndexCles.clear();
  FIndexValeurs.clear();
  FNbSlots = 0;
  FNombreCles = 0;
  FCurseurValeurs = -1;
}

// The template bodies are in this file, so the two kinds of value in use are instantiated here;
// the header declares them extern.
template class TAssociationStringBase<uint32_t>;
template class TAssociationStringBase<TObject*>;

// Emptied here because during the base destructor a virtual call would reach the base
// LibererValeur, which frees nothing.
TAssociationStringObject::~TAssociationStringObject() { Vider(); }

// The reference is cleared first; the object is destroyed when the function ends.
void TAssociationStringObject::LibererValeur(TObject*& AValeur) {
  std::unique_ptr<TObject> objet(std::exchange(AValeur, nullptr));
}

}  // namespace orv
