/*
 * Checks the window that shows a server GUID and copies it to the clipboard, and the function that
 * chooses and composes its text. The fixture stores one data server and one secondary server
 * attached to it, and the tests find them again by the numbers returned when they were added. A
 * global option changes the composed text, so the fixture switches it off after each test.
 */
#include "ui/dialogs/FicheTexteSansEdition.h"

#include <gtest/gtest.h>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Clipbrd.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/GuidServeur.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"

namespace orv {
namespace {

TEST(AfficherTexteSansEdition, TheTextIsInTheClipboardAsTheWindowShows) {
  Clipboard().SetAsText(u"avant");
  String presse;
  test::DansFenetreModale<TFicheTexteSansEdition>([&](TFicheTexteSansEdition& AFiche) {
    // Read while the window is still open: the copy is made on showing, not on closing, and has
    // replaced "avant".
    presse = Clipboard().AsText();
    EXPECT_EQ(AFiche.EditTexte->Text(), u"{0A1B}");
    EXPECT_TRUE(AFiche.EditTexte->ReadOnly());
    EXPECT_EQ(AFiche.BtnAnnuler->Caption(), u"Fermer");
    EXPECT_EQ(AFiche.Caption(), u"GUID");
    AFiche.BtnAnnuler->Click();
    EXPECT_EQ(AFiche.ModalResult(), mrClose);
  });
  AfficherGuidServeur(nullptr, 0, 0, u"{0A1B}");
  EXPECT_EQ(presse, u"{0A1B}");
}

class GuidServeurEssai : public testing::Test {
protected:
  // The data server is added first because the secondary one stores its number. ArticleVide
  // prepares each record before its fields are set.
  GuidServeurEssai() {
    TypeServeurDonnees donnees;
    FServeurs->ArticleVide(&donnees);
    donnees.GUID = u"{D0}";
    donnees.NomSysteme = u"S1";
    FServeurs->SetIdentDeContenu(&donnees, FServeurs->NouvelIdent());
    FDonnees = FServeurs->AjouterArticle(&donnees);
    TypeServeurSecondaire secondaire;
    FSecondaires->ArticleVide(&secondaire);
    secondaire.GUID = u"{S0}";
    secondaire.NumeroServeurDonnees = FDonnees;
    FSecondaires->SetIdentDeContenu(&secondaire, FSecondaires->NouvelIdent());
    FSecondaire = FSecondaires->AjouterArticle(&secondaire);
  }
  ~GuidServeurEssai() override { OptionsLibrairies().EspionStructureKerbel = false; }

  std::unique_ptr<TXiServeurDonnees> FServeurs = CreerPossede<TXiServeurDonnees>(true);
  // Built on FServeurs, so it has to be declared after it: members are destroyed in reverse order,
  // and this table goes first.
  std::unique_ptr<TXiServeurSecondaire> FSecondaires = CreerPossede<TXiServeurSecondaire>(FServeurs.get());
  uint32_t FDonnees = 0;
  uint32_t FSecondaire = 0;
};

TEST_F(GuidServeurEssai, TheGivenTextElseTheRemoteServerElseTheDataServer) {
  ASSERT_NE(FDonnees, 0u);
  ASSERT_NE(FSecondaire, 0u);
  struct Cas {
    uint32_t Donnees, Secondaire;
    StringView Texte;
    bool Espion;
    StringView Attendu;
  };
  // The text wins over both servers, and the secondary server over the data server. FDonnees + 9
  // matches no record and gives an empty text.
  for (const Cas& c :
       {Cas{FDonnees, FSecondaire, u"{T}", false, u"{T}"}, Cas{FDonnees, FSecondaire, u"", false, u"{S0}"},
        Cas{FDonnees, 0, u"", false, u"{D0}"}, Cas{FDonnees + 9, 0, u"", false, u""},
        Cas{FDonnees, FSecondaire, u"", true, u"-Serveur \"{S0}\""},
        Cas{FDonnees, 0, u"", true, u"-Serveur \"{D0}\""}}) {
    SCOPED_TRACE(testing::Message() << c.Donnees << " " << c.Secondaire << " " << c.Espion);
    OptionsLibrairies().EspionStructureKerbel = c.Espion;
    EXPECT_EQ(TexteGuidServeur(FServeurs.get(), FSecondaires.get(), c.Donnees, c.Secondaire, c.Texte), c.Attendu);
  }
  // The option is still on from the last row, so this also shows that an empty result gets no
  // switch.
  EXPECT_EQ(TexteGuidServeur(nullptr, nullptr, FDonnees, FSecondaire, u""), u"") << "no base, no switch";
}

TEST_F(GuidServeurEssai, TheSpyModeWindowShowsTheSwitch) {
  OptionsLibrairies().EspionStructureKerbel = true;
  String montre;
  test::DansFenetreModale<TFicheTexteSansEdition>(
      [&](TFicheTexteSansEdition& AFiche) { montre = AFiche.EditTexte->Text(); });
  // The given text is enough here, without tables or server numbers.
  AfficherGuidServeur(nullptr, 0, 0, u"{4C1E}");
  EXPECT_EQ(montre, u"-Serveur \"{4C1E}\"");
}

}  // namespace
}  // namespace orv
