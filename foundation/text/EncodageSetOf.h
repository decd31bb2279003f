// Text form of a set of byte ordinals, "[0,2..4,255]": runs of members are
// written first..last. Used where such sets are stored in settings.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

// The ordinals 0 to 255: bit n of byte n div 8, 32 bytes.
struct TypeSetOfByte {
  std::array<uint8_t, 32> Octets{};

  bool Contient(uint8_t n) const { return Octets[n >> 3] >> (n & 7) & 1; }
  void Inclure(uint8_t n) { Octets[n >> 3] = static_cast<uint8_t>(Octets[n >> 3] | 1 << (n & 7)); }
  void Vider() { Octets.fill(0); }
  friend bool operator==(const TypeSetOfByte&, const TypeSetOfByte&) = default;
};

class TEncodageSetOf : public TClasseNonInstanciable {
public:
  // Always true.
  static bool EncoderSetOfEnCHaine(String& aChaine, const TypeSetOfByte& aSetOf);
  // False on the first bad item; the items before it stay in the set.
  static bool DecoderChaineEnSetOf(StringView aChaine, TypeSetOfByte& aSetOf);
};

}  // namespace orv
