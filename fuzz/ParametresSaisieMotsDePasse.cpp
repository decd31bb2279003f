// The obsolete password-entry settings block "PSM" of old users-base files: the first byte gives
// the version of the base (its numbers, one byte each, up to four), the rest is the block. Whatever
// the bytes, reading steps over at most the values of that version or raises an error.
#include <algorithm>

#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"
#include "users/schema/NetParametresSaisieMotsDePasseAvantV10.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const size_t nombreNumeros = std::min<size_t>(AOctets[0] % 5, ATaille - 1);
  TypeVersion version;
  for (size_t i = 0; i < nombreNumeros; ++i) version.Numeros.push_back(AOctets[1 + i]);
  const size_t debut = 1 + nombreNumeros;
  TBytesStream flux(fuzz::Octets(AOctets + debut, ATaille - debut));
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TNetParametresSaisieMotsDePasseAvantV10 bloc(version);
  try {
    bloc.Lire(static_cast<IBinaryFormatter&>(*lecteur));
  } catch (const Exception&) {
    // The wrong name, or the formatter's refusal of what remains (cut short, a negative length).
    return 0;
  }
  // The name (a 4-byte length and "PSM") then at most 21 bytes of values.
  ORV_FUZZ_VERIFIER(flux.Position() <= 4 + 3 + 21);
  return 0;
}
