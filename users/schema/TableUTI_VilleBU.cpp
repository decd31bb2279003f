/*
 * Finds a town's number by name through the unique index built at construction.
 */
#include "users/schema/TableUTI_VilleBU.h"

namespace orv {

TXiVilleBU_Base::TXiVilleBU_Base() { FIndexNom = DeclarerIndex(true, {u"Nom"}); }

uint32_t TXiVilleBU::NumeroVilleDeNom(StringView ANom) { return FIndexNom->ChercherValeurs(String(ANom)); }

}  // namespace orv
