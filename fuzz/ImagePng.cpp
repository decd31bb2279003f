// PNG files from outside (resources, HTML data images): whatever the bytes, reading never crashes,
// leaks nor jumps over a destructor, never allocates beyond what its rows hold (the run stops on
// any allocation above 256 MB, whatever size a header announces), and a picture it accepts,
// written in its own colour type and read back, gives a picture that reads the same once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "platform/rtl/ImagePng.h"

namespace {

orv::TPixelsPng RelirePng(const orv::TPixelsPng& APixels) {
  orv::TBytesStream flux;
  orv::EcrirePng(flux, APixels);
  flux.SetPosition(0);
  return orv::LirePng(flux);
}

bool MemesPixelsPng(const orv::TPixelsPng& AA, const orv::TPixelsPng& AB) {
  return AA.Largeur == AB.Largeur && AA.Hauteur == AB.Hauteur && AA.TypeCouleur == AB.TypeCouleur &&
         AA.Profondeur == AB.Profondeur && AA.Couleurs == AB.Couleurs && AA.Alpha == AB.Alpha;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TBytesStream flux(TBytes(AOctets, AOctets + ATaille));
  TPixelsPng pixels;
  try {
    pixels = LirePng(flux);
  } catch (const EInvalidGraphic&) {
    if (flux.Position() != 0) std::abort();
    return 0;
  }
  if (pixels.Couleurs.size() != static_cast<size_t>(pixels.Largeur) * static_cast<size_t>(pixels.Hauteur) * 3)
    std::abort();
  const TPixelsPng une = RelirePng(pixels);
  const TPixelsPng deux = RelirePng(une);
  if (!MemesPixelsPng(une, deux) || une.TypeCouleur != pixels.TypeCouleur) std::abort();
  return 0;
}
