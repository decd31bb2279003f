// The largest picture decoded from outside bytes (PNG, JPEG, bitmap resources):
// each side and the count of pixels, checked on the header before any pixel is
// allocated.
#pragma once

#include <cstdint>

#include "platform/rtl/ImageBmp.h"

namespace orv {

inline constexpr int32_t kCoteImageMax = 16384;
inline constexpr int64_t kPixelsImageMax = int64_t{64} << 20;

inline constexpr char16_t RS_ImageTropGrande[] = u"L'image est trop grande.";

// Raises EInvalidGraphic (RS_ImageTropGrande) for a size outside the limits;
// a side of 0 or less is the reader's business.
inline void VerifierTailleImage(int64_t ALargeur, int64_t AHauteur) {
  if (ALargeur > kCoteImageMax || AHauteur > kCoteImageMax || ALargeur * AHauteur > kPixelsImageMax)
    throw EInvalidGraphic(RS_ImageTropGrande);
}

}  // namespace orv
