// Bitmap resources (a bitmap without its file header) from resource modules: whatever the bytes,
// reading never crashes nor allocates beyond what the bytes can fill, and a picture it accepts has
// all its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/ImageDib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TPixelsBmp pixels;
  try {
    pixels = LireDib(std::span<const uint8_t>(AOctets, ATaille));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.Largeur > kCoteImageMax || pixels.Hauteur > kCoteImageMax ||
      pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur))
    std::abort();
  return 0;
}
