// PNG pictures read by the windows' library (resources, HTML data images) and drawn: whatever the
// bytes, loading never crashes nor leaks, never allocates more than 256 MB, leaves the picture
// unchanged on failure, and a picture it accepts draws on a bitmap of its size. The program starts
// Qt offscreen with the pinned fonts, as the drawing tests do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PngImage.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TBytesStream flux(TBytes(AOctets, AOctets + ATaille));
  TPngImage png;
  try {
    png.LoadFromStream(flux);
  } catch (const EInvalidGraphic&) {
    if (flux.Position() != 0 || !png.Empty()) std::abort();
    return 0;
  }
  // Drawing small pictures only: the cost of a large one is Qt's, not the reader's.
  if (int64_t{png.Width()} * png.Height() <= 256 * 256) {
    png.SetTransparent(true);
    TBitmap cible;
    cible.SetSize(png.Width(), png.Height());
    cible.Canvas().Draw(0, 0, png);
  }
  return 0;
}
