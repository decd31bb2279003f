/*
 * Reads and writes a whole text in one go, converting between bytes and UTF-16. The LireContenu
 * methods all pass their own stream to LireContenuTexte, where a byte-order mark takes precedence
 * over the caller's encoding.
 */
#include "foundation/text/FluxTexte.h"

#include <cstdint>
#include <limits>

#include "foundation/text/Chaine.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

int32_t LireContenuTexte(TStream& AFlux, String& AContenu, const TEncoding& AEncodageParDefaut) {
  AFlux.SetPosition(0);
  const int64_t taille = AFlux.Size();
  if (taille <= 0) {
    AContenu.clear();
    return 0;
  }
  // The result is a 32-bit byte count, so a larger stream is refused before its buffer is
  // allocated.
  if (taille > std::numeric_limits<int32_t>::max()) throw EReadError(String(RS_ErreurLectureFlux));
  TBytes octets(static_cast<size_t>(taille));
  AFlux.ReadBuffer(octets.data(), taille);
  const TEncoding* encodage = nullptr;
  const int32_t marque = DetecterEncodage(octets, encodage, &AEncodageParDefaut);
  // Decoding starts after the mark, whose length DetecterEncodage returned. The encoding is
  // released only once the text has been decoded.
  AContenu = encodage->GetString(std::span<const uint8_t>(octets).subspan(static_cast<size_t>(marque)));
  LibererEncodage(encodage);
  return static_cast<int32_t>(taille);
}

int32_t TFichierTexte::LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut) {
  return LireContenuTexte(*this, AContenu, AEncodageParDefaut);
}

int32_t TFichierTexte::EcrireContenu(StringView AContenu, const TEncoding& AEncodage) {
  // Emptying the file first keeps the tail of a longer old content from surviving. An empty text
  // stops there, without even a mark; in UTF-8 with its three-byte mark, "é" writes and returns 5
  // bytes.
  SetSize(0);
  SetPosition(0);
  if (AContenu.empty()) return 0;
  const std::span<const uint8_t> marque = AEncodage.GetPreamble();
  TBytes octets(marque.begin(), marque.end());
  const TBytes texte = AEncodage.GetBytes(AContenu);
  octets.insert(octets.end(), texte.begin(), texte.end());
  WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return static_cast<int32_t>(octets.size());
}

int32_t TFluxMemoireTexte::LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut) {
  return LireContenuTexte(*this, AContenu, AEncodageParDefaut);
}

int32_t TRessourceTexte::LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut) {
  return LireContenuTexte(*this, AContenu, AEncodageParDefaut);
}

}  // namespace orv
