/*
 * Indexes regions by unique name and finds a region's number through that index.
 */
#include "users/schema/TableUTI_RegionBU.h"

namespace orv {

TXiRegionBU_Base::TXiRegionBU_Base() { FIndexNom = DeclarerIndex(true, {u"Nom"}); }

uint32_t TXiRegionBU::NumeroRegionDeNom(StringView ANom) { return FIndexNom->ChercherValeurs(String(ANom)); }

}  // namespace orv
