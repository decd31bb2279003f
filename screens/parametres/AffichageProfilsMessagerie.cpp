/*
 * Sets up the unique index on profile names at construction, then answers rank lookups through it,
 * giving 0 outside 1 to the row count.
 */
#include "screens/parametres/AffichageProfilsMessagerie.h"

namespace orv {

TAffichageProfilMessagerie::TAffichageProfilMessagerie() { FIndexNom = DeclarerIndex(true, {u"Profil.Nom"}); }

uint32_t TAffichageProfilMessagerie::NumeroAuRangNom(int32_t ARang) const {
  if (ARang < 1 || ARang > NombreArticles()) return 0;
  return FIndexNom->NumeroDuRang(ARang);
}

}  // namespace orv
