// The BMP file format of the component layer's bitmaps: what TBitmap saves
// (24 or 32 bits, uncompressed, bottom row first) and what it loads, pictures
// that come from files, resources and data images of HTML texts. Reading
// checks every size against the bytes that remain before allocating.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv {

// A picture that cannot be read.
ORV_EXCEPTION(EInvalidGraphic, Exception);

inline constexpr char16_t RS_BitmapNonValide[] = u"L'image bitmap n'est pas valide.";
inline constexpr char16_t RS_BitmapCompressionNonGeree[] =
    u"L'image bitmap est compressée d'une façon qui n'est pas prise en charge.";
inline constexpr char16_t RS_BitmapTropGrande[] = u"L'image bitmap est trop grande.";

// Pixels in the byte order of the bitmaps: rows top first, each row Largeur
// pixels of B, G, R (24 bits) or B, G, R, A (32 bits), with no padding.
struct TPixelsBmp {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  int BitsParPixel = 24;  // 24 or 32
  std::vector<uint8_t> Octets;

  int64_t OctetsParLigne() const { return int64_t{Largeur} * (BitsParPixel / 8); }
};

// The largest picture read or written: each side and the count of pixels.
inline constexpr int32_t kCoteBmpMax = 32768;
inline constexpr int64_t kPixelsBmpMax = int64_t{1} << 26;

// Reads one BMP file from the stream's position and leaves the position after
// its pixels. Accepts the usual headers (12, 40, 52, 56, 108 or 124 bytes),
// 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit fields, rows
// bottom first or top first; 32-bit files give 32-bit pixels, the others 24-bit.
// Raises EInvalidGraphic on anything else, on a picture larger than the limits
// above or on data that ends early.
TPixelsBmp LireBmp(TStream& AFlux);

// Writes the pixels as a BMP file (40-byte header, uncompressed, bottom row
// first, rows padded to four bytes). Raises EInvalidGraphic when the pixels do
// not match their size.
void EcrireBmp(TStream& AFlux, const TPixelsBmp& APixels);

}  // namespace orv
