// The JPEG file format of the component layer's JPEG pictures, decoded by
// libjpeg-turbo. Reading is bounded (LimitesImages.h) and every libjpeg error
// or warning (corrupt or truncated data) becomes an EInvalidGraphic.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/LimitesImages.h"

namespace orv {

inline constexpr char16_t RS_JpegNonValide[] = u"L'image JPEG n'est pas valide.";

// Decodes a whole JPEG file into 24-bit pixels (B, G, R rows top first).
// Greyscale pictures give grey pixels; CMYK pictures are refused.
// APixelsMax lowers the limit of pixels (the fuzz targets keep their inputs small).
TPixelsBmp LireJpeg(std::span<const uint8_t> AOctets, int64_t APixelsMax = kPixelsImageMax);

}  // namespace orv
