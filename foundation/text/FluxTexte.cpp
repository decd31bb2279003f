#include "foundation/text/FluxTexte.h"

#include <cstdint>
#include <limits>

#include "foundation/text/Chaine.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

int32_t LireContenuTexte(TStream& aFlux, String& aContenu, const TEncoding& aEncodageParDefaut) {
  aFlux.SetPosition(0);
  const int64_t taille = aFlux.Size();
  if (taille <= 0) {
    aContenu.clear();
    return 0;
  }
  if (taille > std::numeric_limits<int32_t>::max()) throw EReadError(String(RS_ErreurLectureFlux));
  TBytes octets(static_cast<size_t>(taille));
  aFlux.ReadBuffer(octets.data(), taille);
  const TEncoding* encodage = nullptr;
  const int32_t marque = DetecterEncodage(octets, encodage, &aEncodageParDefaut);
  aContenu = encodage->GetString(std::span<const uint8_t>(octets).subspan(static_cast<size_t>(marque)));
  LibererEncodage(encodage);
  return static_cast<int32_t>(taille);
}

int32_t TFichierTexte::LireContenu(String& aContenu, const TEncoding& aEncodageParDefaut) {
  return LireContenuTexte(*this, aContenu, aEncodageParDefaut);
}

int32_t TFichierTexte::EcrireContenu(StringView aContenu, const TEncoding& aEncodage) {
  SetSize(0);
  SetPosition(0);
  if (aContenu.empty()) return 0;
  const std::span<const uint8_t> marque = aEncodage.GetPreamble();
  TBytes octets(marque.begin(), marque.end());
  const TBytes texte = aEncodage.GetBytes(aContenu);
  octets.insert(octets.end(), texte.begin(), texte.end());
  WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return static_cast<int32_t>(octets.size());
}

int32_t TFluxMemoireTexte::LireContenu(String& aContenu, const TEncoding& aEncodageParDefaut) {
  return LireContenuTexte(*this, aContenu, aEncodageParDefaut);
}

int32_t TRessourceTexte::LireContenu(String& aContenu, const TEncoding& aEncodageParDefaut) {
  return LireContenuTexte(*this, aContenu, aEncodageParDefaut);
}

}  // namespace orv
