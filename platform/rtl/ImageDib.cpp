/*
 * Puts a 14-byte file header in front of a bitmap stored without one and lets LireBmp decode the
 * result, after reading just enough of the picture header to hold its size to the image limits.
 */
#include "platform/rtl/ImageDib.h"

#include <cstdlib>
#include <cstring>

namespace orv {

TPixelsBmp LireDib(std::span<const uint8_t> AOctets) {
  if (AOctets.size() < 12) throw EInvalidGraphic(RS_BitmapNonValide);
  auto mot = [&](size_t AI) { return static_cast<uint16_t>(AOctets[AI] | (AOctets[AI + 1] << 8)); };
  auto entier = [&](size_t AI) {
    return static_cast<int32_t>(uint32_t{AOctets[AI]} | (uint32_t{AOctets[AI + 1]} << 8) |
                                (uint32_t{AOctets[AI + 2]} << 16) | (uint32_t{AOctets[AI + 3]} << 24));
  };
  // Read as signed: a size with its top bit set is negative and ends in the refusal below.
  const int32_t tailleEntete = entier(0);
  int64_t largeur = 0;
  int64_t hauteur = 0;
  if (tailleEntete == 12) {
    largeur = mot(4);
    hauteur = mot(6);
  } else if (tailleEntete >= 40 && static_cast<size_t>(tailleEntete) <= AOctets.size()) {
    largeur = entier(4);
    // Widened before llabs, since the lowest 32-bit value has no 32-bit opposite.
    hauteur = std::llabs(int64_t{entier(8)});
  } else {
    throw EInvalidGraphic(RS_BitmapNonValide);
  }
  VerifierTailleImage(largeur, hauteur);
  // The file header LireBmp expects, its pixel offset 0: the pixels follow the palette.
  TBytes fichier(14 + AOctets.size(), 0);
  fichier[0] = 'B';
  fichier[1] = 'M';
  std::memcpy(fichier.data() + 14, AOctets.data(), AOctets.size());
  TBytesStream flux(std::move(fichier));
  return LireBmp(flux);
}

}  // namespace orv
