/*
 * Declares unique name and nationality indexes for the countries table, then finds a country's
 * number by searching the matching index.
 */
#include "users/schema/TableUTI_PaysBU.h"

namespace orv {

TXiPaysBU_Base::TXiPaysBU_Base() {
  FIndexNom = DeclarerIndex(true, {u"Nom"});
  FIndexNationalite = DeclarerIndex(true, {u"Nationalite"});
}

uint32_t TXiPaysBU::NumeroPaysDeNom(StringView ANom) { return FIndexNom->ChercherValeurs(String(ANom)); }

uint32_t TXiPaysBU::NumeroPaysDeNationalite(StringView ANationalite) {
  return FIndexNationalite->ChercherValeurs(String(ANationalite));
}

}  // namespace orv
