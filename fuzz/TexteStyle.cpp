// Platform style texts from outside (a style file the settings name, a style resource of a
// resource module): whatever the bytes, reading never crashes nor leaks, refuses with its own
// error only, and a style it accepts has a name and only colours of the palette's roles.
#include <cstddef>
#include <cstdint>

#include "fuzz/Commun.h"
#include "platform/vcl/TexteStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  try {
    const TDonneesStyle style = LireTexteStyle(std::span<const uint8_t>(AOctets, ATaille));
    ORV_FUZZ_VERIFIER(!style.Nom.empty());
    for (const TCouleurStyle& c : style.Palette) ORV_FUZZ_VERIFIER((c.Couleur & ~0xFFFFFF) == 0);
  } catch (const EStyleNonValide&) {
  }
  return 0;
}
