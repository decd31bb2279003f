// The PNG file format of the component layer's PNG pictures, over libpng: the
// header's colour type and bit depth are kept, the pixels are given as 8-bit
// B, G, R rows with a separate alpha plane, and writing puts them back in the
// colour type and bit depth of the header. Reading is bounded (LimitesImages.h)
// and every libpng error becomes an EInvalidGraphic.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/rtl/Stream.h"

namespace orv {

inline constexpr char16_t RS_PngNonValide[] = u"L'image PNG n'est pas valide.";
inline constexpr char16_t RS_PngEcritureImpossible[] = u"Impossible d'écrire l'image PNG.";

// PNG colour types.
inline constexpr uint8_t COLOR_GRAYSCALE = 0;
inline constexpr uint8_t COLOR_RGB = 2;
inline constexpr uint8_t COLOR_PALETTE = 3;
inline constexpr uint8_t COLOR_GRAYSCALEALPHA = 4;
inline constexpr uint8_t COLOR_RGBALPHA = 6;

struct TPixelsPng {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  uint8_t TypeCouleur = COLOR_RGB;
  uint8_t Profondeur = 8;  // bits per sample in the file: 1, 2, 4, 8 or 16
  // Rows top first, 3 bytes B, G, R per pixel (8 bits a sample whatever the
  // file's depth), no padding.
  std::vector<uint8_t> Couleurs;
  // One opacity byte per pixel, rows top first: for colour types 4 and 6, and
  // for a palette with transparent entries; empty otherwise.
  std::vector<uint8_t> Alpha;
  // Colour type 3: the entries R, G, B, A (A 255 where the file gives none).
  std::vector<std::array<uint8_t, 4>> Palette;

  bool AAlpha() const { return !Alpha.empty(); }
};

// Reads one PNG file from the stream's position up to its IEND chunk and leaves
// the position after it. Raises EInvalidGraphic for anything that is not a
// whole, valid PNG (bad signature, CRC, compressed data, truncation) or for a
// size beyond the limits (before anything is allocated); the position is then
// put back where reading started. APixelsMax lowers the limit of pixels (the
// fuzz targets keep their inputs small).
TPixelsPng LirePng(TStream& AFlux, int64_t APixelsMax = kPixelsImageMax);

// Writes the pixels in their colour type and bit depth: grey from the pixels'
// luminance, palette indexes of the nearest entries (colour and opacity).
// Raises EInvalidGraphic when the pixels do not match their size, type or depth.
void EcrirePng(TStream& AFlux, const TPixelsPng& APixels);

}  // namespace orv
