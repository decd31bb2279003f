// BMP files from outside (pictures of files, resources and HTML data images):
// whatever the bytes, reading never crashes nor allocates beyond what the
// bytes can fill (the run stops on any allocation above 256 MB), and a picture
// it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "platform/rtl/ImageBmp.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TBytesStream flux(TBytes(AOctets, AOctets + ATaille));
  TPixelsBmp pixels;
  try {
    pixels = LireBmp(flux);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur)) std::abort();
  TBytesStream ecrit;
  EcrireBmp(ecrit, pixels);
  ecrit.SetPosition(0);
  const TPixelsBmp relu = LireBmp(ecrit);
  if (relu.Largeur != pixels.Largeur || relu.Hauteur != pixels.Hauteur ||
      relu.BitsParPixel != pixels.BitsParPixel || relu.Octets != pixels.Octets)
    std::abort();
  return 0;
}
