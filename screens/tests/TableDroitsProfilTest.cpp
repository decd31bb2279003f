// The rows of the rights of a usage profile: how many each enumeration has, each row's kind as its
// name says, the positions they cover together, the rows that share a right, and the translation
// of an administration profile's rows to the modification profile's.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "screens/utilisateurs/TableDroitsProfil.h"

namespace orv {
namespace {

// Checks the whole table against counts written out by hand, so adding or removing a row means
// updating its entry here.
TEST(TableDroitsProfil, EachEnumerationHasItsRowsKindsAndPositions) {
  const std::map<std::string, size_t> nombres{
      {"TypeUA_GTr", 8},         {"TypeUA_Admin_Adm", 7},   {"TypeUA_Modif_Adm", 6},   {"TypeUA_Modif_Imp", 4},
      {"TypeUA_Consult_Imp", 2}, {"TypeUA_Modif_Mat", 3},   {"TypeUA_Modif_Ens", 8},   {"TypeUA_Admin_Ens", 7},
      {"TypeUA_Consult_Ens", 2}, {"TypeUA_Modif_Prm", 14},  {"TypeUA_Modif_Etu", 13},  {"TypeUA_Admin_Etu", 11},
      {"TypeUA_Consult_Etu", 1}, {"TypeUA_Modif_Sal", 10},  {"TypeUA_Consult_Sal", 1}, {"TypeUA_Modif_Crs", 14},
      {"TypeUA_Consult_Crs", 1}, {"TypeUA_Modif_Don", 19},  {"TypeUA_Modif_Hor", 17},  {"TypeUA_Consult_Hor", 16},
      {"TypeUA_Modif_Not", 10},  {"TypeUA_Consult_Not", 2}, {"TypeUA_Modif_Cpt", 7},   {"TypeUA_Consult_Cpt", 1},
      {"TypeUA_Modif_Abs", 5},   {"TypeUA_Modif_Com", 23},  {"TypeUA_Consult_Com", 6}};
  // Equal sizes, together with the name check in the loop, make the two lists match as long as no
  // enumeration name occurs twice.
  ASSERT_EQ(EnumerationsDroitsProfil().size(), nombres.size());
  std::set<int> couvertes;
  for (const TypeEnumerationDroitsProfil& enumeration : EnumerationsDroitsProfil()) {
    const std::string nom = UTF8Encode(enumeration.Nom);
    ASSERT_TRUE(nombres.contains(nom)) << nom;
    EXPECT_EQ(enumeration.Lignes.size(), nombres.at(nom)) << nom;
    // Compares addresses: the lookup by name has to return the table's own element, not an equal
    // copy.
    EXPECT_EQ(EnumerationDroitsProfil(enumeration.Nom), &enumeration);
    for (const TypeLigneDroitProfil& ligne : enumeration.Lignes) {
      // The kind is derived from the name, double underscore first: "TUAMCou__Salle" gives a
      // header, "TUAMPrm_Prm_Modif_§_Affect" a sub-right, and a name with neither mark a plain
      // right.
      const TypeGenreLigneDroit genre = ligne.Nom.find(u"__") != StringView::npos    ? GLD_Entete
                                        : ligne.Nom.find(u"_§_") != StringView::npos ? GLD_SousDroit
                                                                                     : GLD_Droit;
      EXPECT_EQ(ligne.Genre, genre) << UTF8Encode(ligne.Nom);
      // Holds in both directions: a header has no position, and a row without positions must be a
      // header.
      EXPECT_EQ(ligne.NombrePositions == 0, genre == GLD_Entete) << UTF8Encode(ligne.Nom);
      EXPECT_FALSE(ligne.Texte.empty());
      for (const uint8_t position : ligne.PositionsEcrites()) {
        EXPECT_LT(position, kNombrePositionsDroitsProfil);
        // Several rows may write the same position; the set keeps it once, so sharing doesn't
        // disturb the final comparison.
        couvertes.insert(position);
      }
    }
  }
  // Every position below the limit must be written by some row except 122 and 123, which no row
  // may write. Raising the limit without adding a row for the new position fails here.
  std::set<int> attendues;
  for (int position = 0; position < kNombrePositionsDroitsProfil; ++position)
    if (position != 122 && position != 123) attendues.insert(position);
  EXPECT_EQ(couvertes, attendues);
}

TEST(TableDroitsProfil, SpecialRowsReadWriteAndMarkAsTheScreenNeeds) {
  // Two positions written, the state read from the first listed.
  const TypeLigneDroitProfil& couts = LigneDroitProfil(TUAMHor_CH_Ens);
  EXPECT_EQ(couts.Texte, u"Consulter et affecter les coûts horaires des enseignants");
  // Compared as sets, so the order of the written positions is left free; the position read is
  // checked separately.
  EXPECT_EQ(std::set<int>(couts.PositionsEcrites().begin(), couts.PositionsEcrites().end()), (std::set<int>{65, 66}));
  EXPECT_EQ(couts.PositionLue, 66);
  // This row reads 65, one of the two positions the row above writes, so the two rows are linked
  // through that position.
  EXPECT_EQ(LigneDroitProfil(TUACHor_CH_Ens).PositionLue, 65);
  EXPECT_EQ(LigneDroitProfil(TUACHor_CH_Ens).PositionRequise, 4);
  EXPECT_TRUE(LigneDroitProfil(TUACHor_CH_Ens).Marque(MLD_DependConsultationEnseignants));
  const TypeLigneDroitProfil& consulter = LigneDroitProfil(TUACRes_Ens_Consult);
  // Position 65 is among those cleared, the same one TUACHor_CH_Ens reads, so clearing for this
  // row also affects the hourly-cost consultation row.
  EXPECT_EQ(std::set<int>(consulter.PositionsEffacees().begin(), consulter.PositionsEffacees().end()),
            (std::set<int>{8, 65, 93}));
  EXPECT_EQ(LigneDroitProfil(TUAMEtu_Fin_Editer).PoseeAuCochage, 103);
  // One right shown in two sections.
  EXPECT_EQ(LigneDroitProfil(TUAMSal_Sal_Gerer).PositionLue, LigneDroitProfil(TUAMCou_Salle_Gerer).PositionLue);
  EXPECT_EQ(LigneDroitProfil(TUAMCou__ServicesEns).Texte, u"Gerer les services d'enseignement");
  // An identifier spelled with SD leads to a row named with "§", the sign by which the first test
  // recognises a sub-right.
  EXPECT_EQ(LigneDroitProfil(TUAMPrm_Prm_Modif_SD_Affect).Nom, u"TUAMPrm_Prm_Modif_§_Affect");
  // Marks.
  EXPECT_TRUE(LigneDroitProfil(TUAGT_Acces_Stages).Marque(MLD_EspaceSecretariat));
  EXPECT_FALSE(LigneDroitProfil(TUAGT_Acces_CourrierSMS).Marque(MLD_EspaceSecretariat));
  EXPECT_FALSE(LigneDroitProfil(TUAMNot_Maquettes_Gerer).Marque(MLD_EspaceSecretariat));
  EXPECT_TRUE(LigneDroitProfil(TUAMAbs_Emargement_Modif).Marque(MLD_EspaceSecretariat));
  EXPECT_TRUE(LigneDroitProfil(TUAMCou__Salle).Marque(MLD_Information));
  EXPECT_FALSE(LigneDroitProfil(TUAMSal__Salle).Marque(MLD_Information));
  EXPECT_TRUE(LigneDroitProfil(TUAMCou_Cours_Creer).Marque(MLD_Avertissement));
  EXPECT_TRUE(LigneDroitProfil(TUAAAdm_ConsultAutreBase).Marque(MLD_SansMonoposte));
  // Tests the whole mask against zero, so a mark of any kind on one of these rows fails.
  for (const TypeLigneDroitProfil& ligne : EnumerationDroitsProfil(u"TypeUA_Admin_Etu")->Lignes)
    EXPECT_EQ(ligne.Marques, 0) << UTF8Encode(ligne.Nom);
}

// Guards the pairing of administration rows with modification rows: each pair must show the same
// text and read the same position, so changing one side alone breaks it.
TEST(TableDroitsProfil, AdministrationRowsStandForTheModificationRowsOfTheSameMeaning) {
  for (const char16_t* nom : {u"TypeUA_Admin_Adm", u"TypeUA_Admin_Ens", u"TypeUA_Admin_Etu"})
    for (const TypeLigneDroitProfil& ligne : EnumerationDroitsProfil(nom)->Lignes) {
      const TypeLigneDroitProfil* modif = TraduireDroitAdminEnModif(ligne);
      // The one row in these three enumerations expected to have no counterpart; it is skipped
      // before the checks that dereference the result.
      if (ligne.Nom == u"TUAAAdm_Mdp") {
        EXPECT_EQ(modif, nullptr);
        continue;
      }
      ASSERT_NE(modif, nullptr) << UTF8Encode(ligne.Nom);
      EXPECT_EQ(modif->Texte, ligne.Texte);
      EXPECT_EQ(modif->PositionLue, ligne.PositionLue);
    }
  // Null is also the answer for this row, so a caller has to test the result before using it.
  EXPECT_EQ(TraduireDroitAdminEnModif(LigneDroitProfil(TUAMAdm_UE)), nullptr);
}

}  // namespace
}  // namespace orv
