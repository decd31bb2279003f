// Reference-counted maps from names to numbers or to objects, kept in name
// order and, on request, in value order too (the named data of a NetBase
// file, the import simulation). A map of objects may own them: it then frees
// an object once no name holds it any more.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"

namespace orv {

template <class V>
struct NomsAssociationString;
template <>
struct NomsAssociationString<uint32_t> {
  static constexpr StringView Base = u"TAssociationStringCardinal_BASE";
};
template <>
struct NomsAssociationString<TObject*> {
  static constexpr StringView Base = u"TAssociationStringObject_BASE";
};

template <class V>
class TAssociationStringBase : public TObjetInterfacable {
  ORV_CLASSE_NOMMEE(TAssociationStringBase, NomsAssociationString<V>::Base, TObjetInterfacable)
public:
  ~TAssociationStringBase() override;

  // A value other than the sentinel adds the pair or replaces the key's value;
  // the sentinel removes the key. An owned value that no key holds any more
  // is released.
  void Definir(const String& ACle, V AValeur);
  // The key's value, or the sentinel.
  V Valeur(StringView ACle) const;
  // Removes every pair, releasing each owned value once.
  void Vider();
  int32_t NombreCles() const noexcept { return FNombreCles; }

  // Walk of the distinct values in value order (kept only with the reverse
  // index; without it the walk is empty).
  bool PremiereValeur(V& AValeur);
  bool ValeurSuivante(V& AValeur);

  V Sentinelle() const noexcept { return FSentinelle; }
  bool PossedeValeurs() const noexcept { return FPossedeValeurs; }

protected:
  TAssociationStringBase(bool AAutoLiberation, V ASentinelle, bool APossedeValeurs, bool AAvecLookupInverse);

  // Releases a value that the association owns; nothing here.
  virtual void LibererValeur(V& AValeur);

private:
  struct TAssoc {
    String Cle;
    V Valeur;
  };

  bool ChercherCle(StringView ACle, int32_t& APosition) const;
  bool ChercherValeur(V AValeur, StringView ACle, int32_t& APosition) const;
  // Whether a live key holds the value.
  bool ValeurTenue(V AValeur) const;
  void RelacherSiLibre(V AValeur);
  int32_t PositionValeur(int32_t ASlot) const;

  std::vector<TAssoc> FAssocs;
  int32_t FNbSlots = 0;
  std::vector<int32_t> FTrous;
  std::vector<int32_t> FIndexCles;
  std::vector<int32_t> FIndexValeurs;
  int32_t FNombreCles = 0;
  int32_t FCurseurValeurs = -1;
  bool FPossedeValeurs;
  bool FAvecLookupInverse;
  V FSentinelle;
};

using TAssociationStringCardinal_BASE = TAssociationStringBase<uint32_t>;
using TAssociationStringObject_BASE = TAssociationStringBase<TObject*>;

class TAssociationStringCardinal : public TAssociationStringCardinal_BASE {
  ORV_CLASSE(TAssociationStringCardinal, TAssociationStringCardinal_BASE)
  TAssociationStringCardinal(bool AAutoLiberation, uint32_t ASentinelle, bool AAvecLookupInverse)
      : TAssociationStringCardinal_BASE(AAutoLiberation, ASentinelle, false, AAvecLookupInverse) {}
};

class TAssociationStringObject : public TAssociationStringObject_BASE {
  ORV_CLASSE(TAssociationStringObject, TAssociationStringObject_BASE)
  // The sentinel is no object.
  TAssociationStringObject(bool AAutoLiberation, bool APossedeValeurs, bool AAvecLookupInverse)
      : TAssociationStringObject_BASE(AAutoLiberation, nullptr, APossedeValeurs, AAvecLookupInverse) {}
  ~TAssociationStringObject() override;

protected:
  // Frees the object and clears the reference.
  void LibererValeur(TObject*& AValeur) override;
};

extern template class TAssociationStringBase<uint32_t>;
extern template class TAssociationStringBase<TObject*>;

}  // namespace orv
