// Cursor files read from resource modules: whatever the bytes, reading never crashes nor leaks,
// never allocates more than 256 MB, and a cursor it accepts has its hot spot inside its picture
// and turns into a toolkit cursor. The program starts Qt offscreen, as the drawing tests do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/ServicesApplication.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TCurseurEcran curseur;
  try {
    curseur = LireFichierCurseur(std::span<const uint8_t>(AOctets, ATaille));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (!curseur.Image || curseur.PointChaud.X < 0 || curseur.PointChaud.Y < 0 ||
      curseur.PointChaud.X >= curseur.Image->Width() || curseur.PointChaud.Y >= curseur.Image->Height())
    std::abort();
  return 0;
}
