#include "screens/serveurs/TableAffOV_ListeSauvegardesEtArchives.h"

namespace orv {

TXiAffichageListeArchi::TXiAffichageListeArchi() {
  // The operands are swapped: the newest date comes first; equal dates compare equal.
  FIndexDate = DeclarerIndexSurMethode(
      false, [](const TypeAffichageListeArchi& AA, const TypeAffichageListeArchi& AB, int32_t) -> int32_t {
        if (AB.DateArchi < AA.DateArchi) return -1;
        if (AA.DateArchi < AB.DateArchi) return 1;
        return 0;
      });
}

int32_t TXiAffichageListeArchi::NombreLignes() const { return FIndexDate->Nombre(); }

bool TXiAffichageListeArchi::LireLigne(int32_t ALigne, TypeAffichageListeArchi& ALigneLue) const {
  const uint32_t numero = FIndexDate->NumeroDuRang(ALigne);
  return numero != 0 && EssayerLireArticle(numero, ALigneLue);
}

}  // namespace orv
