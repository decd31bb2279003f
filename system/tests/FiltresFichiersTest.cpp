/*
 * Checks how file type definitions become the filter text of a file dialog, a run of title and
 * pattern pairs separated by bars. The entry for all files comes first, then the groups, then the
 * single definitions.
 */
#include "system/windows/FiltresFichiers.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(FiltresFichiers, GroupsAndTheAllFilesEntryComeFirstWithoutAFinalBar) {
  auto filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(u"Texte", u".txt", u"Textes"),
       TypeDefinitionFiltre::Create(u"CSV", u".csv", u"Textes"),
       TypeDefinitionFiltre::Create(u"Base", u".kb")},
      true);
  EXPECT_EQ(filtres.ConstruireChaineFiltre(),
            u"Tous les fichiers (*.txt;*.csv;*.kb)|*.txt;*.csv;*.kb|"
            u"Textes (*.txt;*.csv)|*.txt;*.csv|"
            u"Texte (*.txt)|*.txt|CSV (*.csv)|*.csv|Base (*.kb)|*.kb");
  TypeDefinitionFiltre tous;
  ASSERT_TRUE(filtres.TryContruireFiltreTous(tous));
  EXPECT_EQ(tous.Titre, u"Tous les fichiers (*.txt;*.csv;*.kb)");
  EXPECT_EQ(tous.Extension, u"*.txt;*.csv;*.kb");

  // The extension is matched whatever its case. The chosen definition moves to the front and the
  // others keep their order.
  filtres.MettreEnPremierLExtension(u".CSV");
  EXPECT_EQ(filtres.Get(0).Titre, u"CSV");
  EXPECT_EQ(filtres.Get(1).Titre, u"Texte");
  EXPECT_EQ(filtres.Get(2).Titre, u"Base");
}

TEST(FiltresFichiers, ASingleDefinitionNeverGetsTheAllFilesEntry) {
  auto filtres = TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"CSV", u".csv")}, true);
  EXPECT_EQ(filtres.ConstruireChaineFiltre(), u"CSV (*.csv)|*.csv");
  // Filled beforehand to show that a refusal also clears the output.
  TypeDefinitionFiltre tous = TypeDefinitionFiltre::Create(u"x", u".x");
  EXPECT_FALSE(filtres.TryContruireFiltreTous(tous));
  EXPECT_EQ(tous.Titre, u"");
  EXPECT_EQ(tous.Extension, u"");
}

}  // namespace
}  // namespace orv
