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

  bool Contient(uint8_t AN) const { return Octets[AN >> 3] >> (AN & 7) & 1; }
  void Inclure(uint8_t AN) { Octets[AN >> 3] = static_cast<uint8_t>(Octets[AN >> 3] | 1 << (AN & 7)); }
  void Vider() { Octets.fill(0); }
  friend bool operator==(const TypeSetOfByte&, const TypeSetOfByte&) = default;
};

class TEncodageSetOf : public TClasseNonInstanciable {
public:
  // Always true.
  static bool EncoderSetOfEnCHaine(String& AChaine, const TypeSetOfByte& ASetOf);
  // False on the first bad item; the items before it stay in the set.
  static bool DecoderChaineEnSetOf(StringView AChaine, TypeSetOfByte& ASetOf);
};

}  // namespace orv
