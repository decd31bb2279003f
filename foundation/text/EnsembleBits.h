// Small sets of enumeration values stored as bits (member n is bit n), the
// size of the enumeration's Delphi set: the option sets of the text utilities.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace orv {

template <typename E, typename Stockage>
class EnsembleBits {
public:
  constexpr EnsembleBits() = default;
  constexpr EnsembleBits(std::initializer_list<E> aMembres) {
    for (E e : aMembres) Inclure(e);
  }
  constexpr bool Contient(E e) const { return FBits >> static_cast<unsigned>(e) & 1; }
  constexpr void Inclure(E e) { FBits = static_cast<Stockage>(FBits | Stockage(1) << static_cast<unsigned>(e)); }
  constexpr void Exclure(E e) { FBits = static_cast<Stockage>(FBits & ~(Stockage(1) << static_cast<unsigned>(e))); }
  constexpr bool Vide() const { return FBits == 0; }
  constexpr int Nombre() const { return std::popcount(FBits); }
  constexpr Stockage Bits() const { return FBits; }
  friend constexpr EnsembleBits operator+(EnsembleBits a, EnsembleBits b) {
    a.FBits = static_cast<Stockage>(a.FBits | b.FBits);
    return a;
  }
  friend constexpr bool operator==(EnsembleBits, EnsembleBits) = default;

private:
  Stockage FBits = 0;
};

}  // namespace orv
