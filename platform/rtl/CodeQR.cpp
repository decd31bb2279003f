/*
 * Encodes the text's UTF-8 bytes with libqrencode and copies the symbol into a larger square whose
 * margin stays light.
 */
#include "platform/rtl/CodeQR.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace orv {

TypeMatriceQR MatriceCodeQR(StringView ATexte, int AZoneCalme) {
  TypeMatriceQR matrice;
  const std::string octets = UTF8Encode(ATexte);
  if (octets.empty() || AZoneCalme < 0) return matrice;
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(octets.size()), reinterpret_cast<const unsigned char*>(octets.data()), 0,
                        QR_ECLEVEL_L),
      &QRcode_free);
  if (!code) return matrice;
  const int largeur = code->width;
  matrice.Cote = largeur + 2 * AZoneCalme;
  // Filling with light modules already makes the quiet zone: a 21-module code with a zone of 4
  // gives a side of 29, and its first module lands at 4 * 29 + 4 = 120.
  matrice.Modules.assign(static_cast<size_t>(matrice.Cote) * matrice.Cote, 0);
  // libqrencode keeps the colour in the lowest bit of each byte and other details above it, hence
  // the mask.
  for (int y = 0; y < largeur; ++y)
    for (int x = 0; x < largeur; ++x)
      matrice.Modules[static_cast<size_t>(y + AZoneCalme) * matrice.Cote + x + AZoneCalme] =
          code->data[static_cast<size_t>(y) * largeur + x] & 1;
  return matrice;
}

}  // namespace orv
