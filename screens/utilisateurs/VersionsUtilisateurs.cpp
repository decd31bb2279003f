/*
 * Fills a combo box with the newest major versions' texts and turns a chosen text back into its
 * number. Both functions take their texts from the provider's TexteVersion.
 */
#include "screens/utilisateurs/VersionsUtilisateurs.h"

#include "platform/vcl/ComboBox.h"

namespace orv {

namespace {

constexpr int32_t kNombreVersionsProposees = 4;
constexpr int32_t kPlusPetiteVersion = 10;

}  // namespace

void RemplirComboVersions(TFournisseurVersionsUtilisateurs& AFournisseur, TCustomComboBox& ACombo) {
  ACombo.Items().Clear();
  int32_t version = static_cast<int32_t>(AFournisseur.VersionCourante().VersionMajeure());
  while (ACombo.Items().Count() < kNombreVersionsProposees) ACombo.Items().Add(AFournisseur.TexteVersion(version--));
  ACombo.SetItemIndex(1);
}

void ChoisirVersion(TFournisseurVersionsUtilisateurs& AFournisseur, StringView ATexte) {
  // Stored before the search, so the text changes even when no number is found.
  AFournisseur.FVersionChoisie = String(ATexte);
  for (int32_t version = static_cast<int32_t>(AFournisseur.VersionCourante().VersionMajeure());
       version >= kPlusPetiteVersion; --version) {
    // The numbering went from 15 to 2017: the numbers between were never versions.
    if (version > 15 && version <= 2016) continue;
    // From 2018 the numbers tried are 2018, 2017, then 15 down to 10.
    if (AFournisseur.TexteVersion(version) == ATexte) {
      AFournisseur.FVersionMajeure = version;
      return;
    }
  }
}

}  // namespace orv
