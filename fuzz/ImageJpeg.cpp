// JPEG files from outside (resources, HTML data images): whatever the bytes, decoding never
// crashes, leaks nor jumps over a destructor, never allocates beyond the limit of a picture's bytes
// (the run stops on any allocation above 256 MB), and a picture it accepts has all its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "platform/rtl/ImageJpeg.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TPixelsBmp pixels;
  try {
    pixels = LireJpeg(std::span<const uint8_t>(AOctets, ATaille));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.BitsParPixel != 24 ||
      pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur))
    std::abort();
  return 0;
}
