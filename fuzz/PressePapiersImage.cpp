// A picture another program put on the clipboard, as the PNG bytes it offers: whatever the bytes,
// reading never crashes nor leaks, never allocates more than 256 MB, leaves the bitmap unchanged
// when it answers false, and a picture it accepts is within the image limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TBitmap image;
  image.SetSize(3, 2);
  if (!LireImagePressePapiers(std::span<const uint8_t>(AOctets, ATaille), image)) {
    if (image.Width() != 3 || image.Height() != 2) std::abort();
    return 0;
  }
  if (image.Width() > kCoteImageMax || image.Height() > kCoteImageMax ||
      int64_t{image.Width()} * image.Height() > kPixelsImageMax)
    std::abort();
  return 0;
}
