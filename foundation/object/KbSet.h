// Sets of small ordinals (the original's `set of`), with the original's exact
// storage, because sets are written raw on the wire and in files: the bytes
// run from the byte holding the lowest element (Lo div 8) to the byte holding
// the highest (Hi div 8), and element v is bit (v mod 8) of byte
// (v div 8 - Lo div 8).
//
//   ORV_ENUMERATION(TypeDroit, uint8_t, drLecture, drEcriture, drSuppression);
//   using TypeDroits = KbSet<TypeDroit, drLecture, drSuppression>;
//   TypeDroits droits{drLecture, drEcriture};
//   if (droits.Contient(drEcriture)) ...
//
// Elements outside [Lo, Hi] are a programming error (asserted), as the
// original's range check would have caught them.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "foundation/object/TypeInfo.h"

namespace orv {

template <class E, E Lo, E Hi>
class KbSet {
public:
  static constexpr int64_t Bas = static_cast<int64_t>(Lo);
  static constexpr int64_t Haut = static_cast<int64_t>(Hi);
  static_assert(Bas >= 0 && Bas <= Haut && Haut <= 255, "a set holds ordinals 0 to 255");
  // The byte size (not rounded).
  static constexpr size_t Taille = static_cast<size_t>(Haut / 8 - Bas / 8 + 1);

  constexpr KbSet() = default;
  constexpr KbSet(std::initializer_list<E> AElements) {
    for (E e : AElements) Inclure(e);
  }

  constexpr bool Contient(E AE) const {
    const int64_t v = static_cast<int64_t>(AE);
    return v >= Bas && v <= Haut && (FOctets[Octet(v)] & Masque(v)) != 0;
  }
  constexpr KbSet& Inclure(E AE) {
    const int64_t v = Verifie(AE);
    FOctets[Octet(v)] |= Masque(v);
    return *this;
  }
  constexpr KbSet& Exclure(E AE) {
    const int64_t v = Verifie(AE);
    FOctets[Octet(v)] &= static_cast<uint8_t>(~Masque(v));
    return *this;
  }
  constexpr bool EstVide() const {
    for (uint8_t o : FOctets)
      if (o) return false;
    return true;
  }

  // Union, difference, intersection, inclusion.
  friend constexpr KbSet operator+(KbSet AA, const KbSet& AB) {
    for (size_t i = 0; i < Taille; ++i) AA.FOctets[i] |= AB.FOctets[i];
    return AA;
  }
  friend constexpr KbSet operator-(KbSet AA, const KbSet& AB) {
    for (size_t i = 0; i < Taille; ++i) AA.FOctets[i] &= static_cast<uint8_t>(~AB.FOctets[i]);
    return AA;
  }
  friend constexpr KbSet operator*(KbSet AA, const KbSet& AB) {
    for (size_t i = 0; i < Taille; ++i) AA.FOctets[i] &= AB.FOctets[i];
    return AA;
  }
  friend constexpr bool operator<=(const KbSet& AA, const KbSet& AB) { return (AA - AB).EstVide(); }
  friend constexpr bool operator==(const KbSet&, const KbSet&) = default;

  // The stored bytes, as they travel.
  const std::array<uint8_t, Taille>& Octets() const { return FOctets; }
  std::array<uint8_t, Taille>& Octets() { return FOctets; }

private:
  static constexpr size_t Octet(int64_t AV) { return static_cast<size_t>(AV / 8 - Bas / 8); }
  static constexpr uint8_t Masque(int64_t AV) { return static_cast<uint8_t>(1u << (AV % 8)); }
  static constexpr int64_t Verifie(E AE) {
    const int64_t v = static_cast<int64_t>(AE);
    assert(v >= Bas && v <= Haut);
    return v;
  }

  std::array<uint8_t, Taille> FOctets{};
};

template <class E, E Lo, E Hi>
PTypeInfo InfoTypeDe(KbSet<E, Lo, Hi>*) {
  static_assert(sizeof(KbSet<E, Lo, Hi>) == KbSet<E, Lo, Hi>::Taille);
  static const TTypeInfo info{.Kind = tkSet,
                              .Taille = static_cast<int32_t>(KbSet<E, Lo, Hi>::Taille),
                              .Min = static_cast<int64_t>(Lo),
                              .Max = static_cast<int64_t>(Hi),
                              .Element = TypeInfo<E>()};
  return &info;
}

// The byte size of a set type: Max div 8 - Min div 8 + 1 over its element
// bounds, through ArrondirTaille when ARondi (the size the set is read into).
int32_t TailleEnsemble(PTypeInfo AType, bool ARondi);
// A size of 8 or more is kept; a smaller one becomes the smallest power of
// two not below it (0 and 1 give 1, 3 gives 4, 5 to 7 give 8).
int32_t ArrondirTaille(int32_t ATaille);

}  // namespace orv
