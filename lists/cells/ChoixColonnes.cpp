#include "lists/cells/ChoixColonnes.h"

#include <algorithm>

namespace orv {

TypeDescriptifColonne TypeDescriptifColonne::Create(StringView ANom, StringView ALibelleCourt, StringView ALibelleLong,
                                                    StringView AHint, bool AVisible, bool AToujoursVisible, bool AFixe,
                                                    int32_t ARang) {
  TypeDescriptifColonne d;
  d.Nom = String(ANom);
  d.LibelleCourt = String(ALibelleCourt);
  d.LibelleLong = String(ALibelleLong);
  d.Hint = String(AHint);
  d.Visible = AVisible;
  d.ToujoursVisible = AToujoursVisible;
  d.Fixe = AFixe;
  d.Rang = ARang;
  return d;
}

void TUtilitaireDescriptifColonne::Trier(std::vector<TypeDescriptifColonne>& ADescriptifs) {
  std::stable_sort(ADescriptifs.begin(), ADescriptifs.end(),
                   [](const TypeDescriptifColonne& AA, const TypeDescriptifColonne& AB) {
                     if ((AA.Rang < 0) != (AB.Rang < 0)) return AB.Rang < 0;
                     return AA.Rang < AB.Rang;
                   });
}

Ref<IInstanciateurFicheChoixColonne>& InstanciateurFicheChoixColonne() {
  static Ref<IInstanciateurFicheChoixColonne> instanciateur;
  return instanciateur;
}

}  // namespace orv
