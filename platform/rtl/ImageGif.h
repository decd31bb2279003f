// GIF pictures from outside bytes, decoded by giflib: the first picture of the
// file, composed on its logical screen. Reading is bounded (LimitesImages.h)
// and every giflib error becomes an EInvalidGraphic.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/LimitesImages.h"

namespace orv {

inline constexpr char16_t RS_GifNonValide[] = u"L'image GIF n'est pas valide.";

// Decodes the first picture of a GIF file into 32-bit pixels (B, G, R, A rows
// top first) of the size of the logical screen: the picture at its left and
// top, the pixels of its transparent index and those it does not cover with
// opacity 0. Interlaced pictures are given in their rows' order. The other
// frames of an animation are not read. APixelsMax lowers the limit of pixels
// (the fuzz targets keep their inputs small).
TPixelsBmp LireGif(std::span<const uint8_t> AOctets, int64_t APixelsMax = kPixelsImageMax);

}  // namespace orv
