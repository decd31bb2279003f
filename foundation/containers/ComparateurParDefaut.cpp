#include "foundation/containers/ComparateurParDefaut.h"

#include "foundation/containers/Chaines_Conteneurs.h"
#include "foundation/text/TypesUtiles.h"

namespace orv {

int32_t ComparerChainesParDefaut(const String& AA, const String& AB) {
  int32_t resultat;
  ComparerTextes(AA, AB, resultat);
  return resultat;
}

void ErreurReaffectationComparateur() {
  throw ENotSupportedException(String(RS_ErreurNonReaffectable));
}

uint32_t HacherChaine(StringView AS) noexcept {
  // FNV-1a over the code units, mixed at the end for the low bits.
  uint64_t h = 0xCBF29CE484222325ull;
  for (char16_t c : AS) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return MelangerBits(h);
}

}  // namespace orv
