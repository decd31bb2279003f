// What the mapping frame shows of each outcome (look, colour, hint), its header texts, the missing
// fields' message and the widths kept per column name.
#include "import_export/fenetres/PresentationSelectionChamps.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(PresentationSelectionChamps, EachOutcomeHasItsLookColourAndHint) {
  // A value that no outcome uses as its own colour, so finding it in a result proves the caller's
  // default was passed through.
  constexpr TColor kDefaut = 0x123456;
  struct Cas {
    TypeSolutionErreurImportation Solution;
    TypeApparenceCellule Apparence;
    TColor Couleur;
    StringView Bulle;
  };
  // The colour is derived from the look, not from the outcome, so outcomes with the same look
  // share it while their hints can still differ. Only SEI_OK leaves the message without a leading
  // sentence.
  for (const Cas& c : {
           Cas{SEI_OK, ACI_Normale, kDefaut, u"msg"},
           Cas{SEI_Conseil, ACI_Conseil, 42495, u"Attention :\nmsg"},
           Cas{SEI_Modification, ACI_Modifiee, 255, u"Ce champ sera modifié !\nmsg"},
           Cas{SEI_AIgnorer, ACI_Modifiee, 255, u"Ce champ ne sera pas importé !\nmsg"},
           Cas{SEI_ValeurDefaut, ACI_Modifiee, 255, u"Ce champ ne sera pas importé !\nmsg"},
           Cas{SEI_PasDeSolution, ACI_Refusee, 255, u"Cette ligne ne sera pas importée !\nmsg"},
           Cas{SEI_ImportImpossible, ACI_Refusee, 255, u"Import impossible\nmsg"},
           Cas{SEI_NonTraite, ACI_Inactive, kDefaut, u"Cette ligne ne sera pas traitée.\nmsg"},
       }) {
    // Names the outcome in a failure, since all the cases run through the same three checks.
    SCOPED_TRACE(static_cast<int>(c.Solution));
    EXPECT_EQ(ApparenceResultat(c.Solution), c.Apparence);
    EXPECT_EQ(CouleurApparence(ApparenceResultat(c.Solution), kDefaut), c.Couleur);
    EXPECT_EQ(BulleResultat(c.Solution, u"msg"), c.Bulle);
  }
}

TEST(PresentationSelectionChamps, HeadersCellsAndTheMissingFieldsMessage) {
  EXPECT_EQ(TexteEnteteChamp(true, true, u"Identité - Nom"), u"* Identité - Nom");
  EXPECT_EQ(TexteEnteteChamp(true, false, u"Courriel"), u"Courriel");
  // An unmapped column ignores both the mandatory flag and the name it is given.
  EXPECT_EQ(TexteEnteteChamp(false, true, u"Courriel"), u"A associer");
  EXPECT_EQ(TexteCellule(u""), u"<vide>");
  EXPECT_EQ(TexteCellule(u"Dupont"), u"Dupont");
  // No missing field gives an empty text, not a count of zero.
  EXPECT_EQ(MessageChampsManquants(0), u"");
  EXPECT_EQ(MessageChampsManquants(3), u"3 champ(s) manquant(s).");
}

TEST(PresentationSelectionChamps, AWidthIsKeptPerColumnNameUntilANewSource) {
  // Headers + 50 against values + 15, within the grid less 100.
  EXPECT_EQ(TLargeursColonnesImport::Calculer({40, 60}, {90}, 800), 110);
  // The wider of the two wins: 200 + 15 = 215 against 40 + 50 = 90.
  EXPECT_EQ(TLargeursColonnesImport::Calculer({40}, {200}, 800), 215);
  // 900 + 15 = 915 goes past the limit, so the width stops at 800 - 100 = 700.
  EXPECT_EQ(TLargeursColonnesImport::Calculer({40}, {900}, 800), 700);

  TLargeursColonnesImport largeurs;
  largeurs.Definir(u"mail", 140);
  // A second width for the same name replaces the first.
  largeurs.Definir(u"mail", 180);  // resized by the user
  EXPECT_TRUE(largeurs.Connue(u"mail"));
  EXPECT_EQ(largeurs.Largeur(u"mail"), 180);
  // An unknown name answers 0, so a caller can ask for a width without testing Connue first.
  EXPECT_EQ(largeurs.Largeur(u"cn"), 0);
  largeurs.Vider();
  EXPECT_FALSE(largeurs.Connue(u"mail"));
}

}  // namespace
}  // namespace orv
