/*
 * Builds and orders the column descriptions that the personalisation dialog shows, looks up
 * application pictures, and holds the process's dialog factory. A group starts from its first
 * sub-column through CreateSurcol, then grows by AjouterSouscolonne, which merges the flags and
 * keeps a copy of each member. The picture table and the factory both start empty and must be
 * filled before they are of use.
 */
#include "lists/cells/ChoixColonnes.h"

#include <algorithm>

#include "platform/rtl/Format.h"

namespace orv {

TypeDescriptifColonne TypeDescriptifColonne::Create(StringView ANom, StringView ALibelleCourt, StringView ALibelleLong,
                                                    StringView AHint, bool AVisible, bool AToujoursVisible, bool AFixe,
                                                    int32_t ARang, int32_t AIndexSurcolonne) {
  TypeDescriptifColonne d;
  d.Nom = String(ANom);
  d.LibelleCourt = String(ALibelleCourt);
  d.LibelleLong = String(ALibelleLong);
  d.Hint = String(AHint);
  d.Visible = AVisible;
  d.ToujoursVisible = AToujoursVisible;
  d.Fixe = AFixe;
  d.Rang = ARang;
  d.IndexSurcolonne = AIndexSurcolonne;
  return d;
}

TypeDescriptifColonne TypeDescriptifColonne::CreateSurcol(StringView ALibelle,
                                                          const TypeDescriptifColonne& APremiereSouscolonne) {
  const TypeDescriptifColonne& p = APremiereSouscolonne;
  // The group takes its number from the sub-column, so index 3 gives "Surcol_3". Fields not copied
  // here, such as FixedRight and EstAutogen, keep their defaults.
  TypeDescriptifColonne d = Create(Format(u"Surcol_%d", {p.IndexSurcolonne}), ALibelle, ALibelle, p.Hint, p.Visible,
                                   p.ToujoursVisible, p.Fixe, p.Rang, p.IndexSurcolonne);
  d.Cumulable = p.Cumulable;
  d.Cumulee = p.Cumulee;
  d.Souscolonnes.push_back(p);
  return d;
}

void TypeDescriptifColonne::AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne) {
  const auto joindre = [](const String& AA, const String& AB) { return Format(u"%s / %s", {AA, AB}); };
  // CreateSurcol leaves EstAutogen false, so a caller wanting joined names sets it before adding.
  // "A" then "B" then "C" gives "A / B / C", while a group with a given title keeps it.
  if (EstAutogen) {
    Nom = joindre(Nom, ASouscolonne.Nom);
    LibelleCourt = joindre(LibelleCourt, ASouscolonne.LibelleCourt);
    LibelleLong = joindre(LibelleLong, ASouscolonne.LibelleLong);
  }
  Hint = joindre(Hint, ASouscolonne.Hint);
  // Flags only ever turn on: one shown sub-column is enough to show the group, and adding a hidden
  // one later does not hide it.
  Visible = Visible || ASouscolonne.Visible;
  ToujoursVisible = ToujoursVisible || ASouscolonne.ToujoursVisible;
  Fixe = Fixe || ASouscolonne.Fixe;
  Cumulable = Cumulable || ASouscolonne.Cumulable;
  Cumulee = Cumulee || ASouscolonne.Cumulee;
  Souscolonnes.push_back(ASouscolonne);
}

void TUtilitaireDescriptifColonne::Trier(std::vector<TypeDescriptifColonne>& ADescriptifs) {
  if (ADescriptifs.size() < 2) return;
  std::stable_sort(ADescriptifs.begin(), ADescriptifs.end(),
                   [](const TypeDescriptifColonne& AA, const TypeDescriptifColonne& AB) {
                     // When just one of the two is fixed at the right, AA goes first exactly when
                     // AB is the fixed one, whatever the ranks.
                     if (AA.FixedRight != AB.FixedRight) return AB.FixedRight;
                     if (AA.Rang != AB.Rang) return AA.Rang < AB.Rang;
                     // Reached on equal ranks only. Two columns of the same visibility compare as
                     // equal, and the stable sort keeps their incoming order.
                     return AA.Visible && !AB.Visible;
                   });
}

void TGestionColonneApplicationOV::InitialiserImages() {
  // Assigning replaces the whole table, so a repeated call adds no duplicates.
  FImages = {
      {PKB_OV, GAI_Client, u"IdentificationApplicationClientOV"},
      {PKB_OV, GAI_ServeurHttp, u"IdentificationApplicationServeurHttpOV"},
      {PKB_OV, GAI_ServiceWeb, u"IdentificationApplicationServiceWebOV"},
      {PKB_OV, GAI_ClientEchangeData, u"IdentificationApplicationClientEchangeDataOV"},
  };
}

String TGestionColonneApplicationOV::GetImage(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre) {
  // Both product and kind must match. Before InitialiserImages has run the table is empty and
  // every pair gives an empty name.
  for (const TypeImagesApplications& image : FImages)
    if (image.Produit == AProduit && image.Genre == AGenre) return image.Image;
  return {};
}

// Returned by reference so that registration is a plain assignment to the result. The static is
// created nil at the first call, so callers test it before use.
Ref<IInstanciateurFicheChoixColonne>& InstanciateurFicheChoixColonne() {
  static Ref<IInstanciateurFicheChoixColonne> instanciateur;
  return instanciateur;
}

}  // namespace orv
