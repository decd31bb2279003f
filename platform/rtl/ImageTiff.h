// TIFF pictures from outside bytes, decoded by libtiff from memory: the first
// picture of the file. Reading is bounded (LimitesImages.h) and every libtiff
// error becomes an EInvalidGraphic.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/LimitesImages.h"

namespace orv {

inline constexpr char16_t RS_TiffNonValide[] = u"L'image TIFF n'est pas valide.";

// Decodes the first directory of a TIFF file into 32-bit pixels (B, G, R, A
// rows top first, whatever the file's orientation); pictures without opacity
// are opaque. APixelsMax lowers the limit of pixels (the fuzz targets keep
// their inputs small). No file is opened: the bytes are all libtiff reads.
TPixelsBmp LireTiff(std::span<const uint8_t> AOctets, int64_t APixelsMax = kPixelsImageMax);

}  // namespace orv
