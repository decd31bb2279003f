// JPEG files from outside (resources, HTML data images): whatever the bytes, decoding never
// crashes, leaks nor jumps over a destructor, and a picture it accepts has all its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/ImageJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // Inputs stay small: the limits themselves are checked by the tests.
  constexpr int64_t kPixelsFuzzJpeg = int64_t{1} << 20;
  TPixelsBmp pixels;
  try {
    pixels = LireJpeg(std::span<const uint8_t>(AOctets, ATaille), kPixelsFuzzJpeg);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.BitsParPixel != 24 ||
      pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur))
    std::abort();
  return 0;
}
