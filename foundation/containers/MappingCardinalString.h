// A map from numbers to texts with unique keys, kept in key order and, on
// request, also in value order, with iterators that walk it in either order
// and either direction (the console lock's table of locked entities). An
// iterator shares the mapping's arrays, so it walks the mapping as it was
// when the iterator was made, whatever changes afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/TableauPartage.h"
#include "foundation/object/ClassInfo.h"
#include "platform/rtl/String.h"

namespace orv {

struct TAssociationCardinalString {
  uint32_t Cle = 0;
  String Valeur;
};

class TIterateurMappingClef;

class TMappingCardinalString {
public:
  explicit TMappingCardinalString(bool AAvecLookupInverse = false) { Init(AAvecLookupInverse); }

  // Sets the reverse-lookup flag and empties the mapping.
  void Init(bool AAvecLookupInverse);
  // Empties the mapping; the arrays are kept for reuse.
  void Clear();
  // Adds the pair, or replaces the value of an existing key.
  void SetValue(uint32_t ACle, const String& AValeur);
  // The value, or the empty string when the key is absent.
  String GetValue(uint32_t ACle) const;
  int32_t Count() const noexcept { return FNbAssocsIndexees; }
  bool AvecLookupInverse() const noexcept { return FAvecLookupInverse; }
  // A new iterator over the keys: in value order when asked and the reverse
  // index is kept, else in key order; backwards with AReverse.
  std::unique_ptr<TIterateurMappingClef> Keys(bool ATriParValeur = false, bool AReverse = false) const;

private:
  friend class TIterateurMapping;

  // Bisections: true and the position in the index when found, else false
  // and the place where the entry would go.
  bool ChercherCle(uint32_t ACle, int32_t& APosition) const;
  bool ChercherValeur(const String& AValeur, uint32_t ACle, int32_t& APosition) const;
  void InsererDansIndex(TableauPartage<int32_t>& AIndex, int32_t APosition, int32_t ASlot);
  void RetirerDeIndex(TableauPartage<int32_t>& AIndex, int32_t APosition);

  TableauPartage<TAssociationCardinalString> FAssocs;
  std::vector<int32_t> FTrous;  // slots of FAssocs free for reuse
  TableauPartage<int32_t> FIndexParCle;
  TableauPartage<int32_t> FIndexParValeur;  // kept only with the reverse index
  int32_t FNbAssocs = 0;                    // slots of FAssocs in use
  int32_t FNbAssocsIndexees = 0;            // live associations
  bool FAvecLookupInverse = false;
};

// Walks the keys or values of a mapping as it was when the iterator was made.
class TIterateurMapping : public TObject {
  ORV_CLASSE(TIterateurMapping, TObject)
public:
  TIterateurMapping(const TMappingCardinalString& AMapping, bool ATriParValeur, bool AReverse);
  // One step (backwards with AReverse) unless the position is the limit
  // already; whether it moved.
  bool MoveNext();

protected:
  const TAssociationCardinalString& Courante() const { return FAssocs[FIndex[FIndexCourant]]; }

private:
  TableauPartage<int32_t> FIndex;
  int32_t FLimIndex;
  int32_t FIndexCourant;
  bool FReverse;
  TableauPartage<TAssociationCardinalString> FAssocs;
};

class TIterateurMappingClef : public TIterateurMapping {
  ORV_CLASSE(TIterateurMappingClef, TIterateurMapping)
  using TIterateurMapping::TIterateurMapping;
  uint32_t GetCurrent() const { return Courante().Cle; }
};

class TITerateurMappingValeur : public TIterateurMapping {
  ORV_CLASSE(TITerateurMappingValeur, TIterateurMapping)
  using TIterateurMapping::TIterateurMapping;
  const String& GetCurrent() const { return Courante().Valeur; }
};

}  // namespace orv
