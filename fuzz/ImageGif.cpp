// GIF files from outside (HTML data images): whatever the bytes, decoding never crashes nor leaks,
// never allocates beyond what the picture's screen holds (the run stops on any allocation above
// 256 MB, and the pixel limit is kept small so that fuzzing stays quick), and a picture it accepts
// has every pixel of its screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "platform/rtl/ImageGif.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TPixelsBmp pixels;
  try {
    pixels = LireGif(std::span<const uint8_t>(AOctets, ATaille), int64_t{1} << 20);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.BitsParPixel != 32 || pixels.Largeur <= 0 || pixels.Hauteur <= 0 ||
      pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur))
    std::abort();
  return 0;
}
