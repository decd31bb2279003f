/*
 * Pure decisions of the tab strip, computed from the arguments and the tab's current page, with no
 * state kept.
 */
#include "administration/entites/OngletsAS.h"

#include <algorithm>

namespace orv {

TypeImageOngletAS ChoisirImageOngletAS(bool AOngletActif, bool ABandeActive, bool ACourant, bool ASurvole) {
  if (!AOngletActif || !ABandeActive) return IOA_Inactive;
  if (ACourant || ASurvole) return IOA_Active;
  return IOA_Normale;
}

// With a 16 by 32 icon and a text 30 high, the height is max(352 / 10, 30) = 35 and the text
// starts at 176 / 10 = 17.
TypeGeometrieOngletAS GeometrieOngletAS(int32_t ALargeurIcone, int32_t AHauteurIcone, int32_t AHauteurTexte,
                                        int32_t AHauteurZero) {
  TypeGeometrieOngletAS geometrie;
  // Integer tenths: the truncated product by 1.1, with no floating-point rounding to reason about.
  geometrie.Hauteur = std::max(AHauteurIcone * 11 / 10, AHauteurTexte);
  geometrie.GaucheTexte = ALargeurIcone * 11 / 10;
  geometrie.BasTexte = 3 * AHauteurZero;
  return geometrie;
}

TObjetAffichage* AffichageSurClicOngletAS(TObjetAffichage& AOnglet) {
  TCollectionAffichage* pages = AOnglet.SousCollection();
  // Goes down one level: the page's own pages are not searched.
  if (pages == nullptr || pages->ObjetAffichageCourant() == nullptr) return &AOnglet;
  return pages->ObjetAffichageCourant();
}

}  // namespace orv
