/*
 * Exercises the window that lets the user pick the program's language, from the list it shows to
 * the value it stores in the registry. A form is built over two made-up languages, its handlers
 * are called directly or through simulated clicks, and the outcome is read back from three places:
 * the modal result, the recorded messages and the stored language. The fixture supplies a
 * temporary folder and a message recorder for each test. Two further tests compare the drawn
 * window with a reference picture.
 */
#include "ui/dialogs/FicheChoixLangue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// French (1036) comes first and is marked active on request; English (2057) is not marked, so with
// false the form has nothing to preselect.
TypeDefinitionsLangues LanguesChoixEssai(bool AAvecActive) {
  TypeDefinitionsLangues langues(2);
  langues[0].IdLangue = 1036;
  langues[0].Description = u"Français";
  langues[0].Actif = AAvecActive;
  langues[1].IdLangue = 2057;
  langues[1].Description = u"English (United Kingdom)";
  return langues;
}

// The language stored for the current user under the program's name; 0 for none.
uint32_t LangueEnregistree() {
  TValeurRegistre valeur;
  uint32_t langue = 0;
  // When the read fails, the conversion is skipped and the initial 0 is returned, which the tests
  // take as nothing written.
  if (LireValeurRegistre(HKEY_CURRENT_USER, kCleRegistreLocales, TChangementDeLangue::CheminProgramme(), valeur) == 0)
    valeur.LireEntier32(langue);
  return langue;
}

class FicheChoixLangueEssai : public testing::Test {
protected:
  FicheChoixLangueEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  ~FicheChoixLangueEssai() override { RetirerPileGestionMessageSimple(); }

  // The current user's hive lies under this folder, so a language stored by one test is not seen
  // by the next.
  test::DossierTemporaire FDossier;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(FicheChoixLangueEssai, TheActiveLanguageIsChosenAndValidatingStoresItForTheNextStart) {
  TFicheChoixLangue fiche(nullptr, LanguesChoixEssai(true), u"Orvalis");
  EXPECT_EQ(UTF8Encode(fiche.Caption()), "Choix de la langue de l'application");
  EXPECT_EQ(UTF8Encode(fiche.LabelExplication->Caption()),
            "Choisissez la langue dans laquelle vous souhaitez exécuter Orvalis");
  ASSERT_EQ(fiche.CBLangues->Items().Count(), 2);
  EXPECT_EQ(UTF8Encode(fiche.CBLangues->Items().Strings(1)), "English (United Kingdom)");
  EXPECT_EQ(fiche.CBLangues->ItemIndex(), 0);
  EXPECT_TRUE(fiche.BtnValider->Enabled());
  EXPECT_EQ(UTF8Encode(fiche.BtnValider->Caption()), "&Valider");
  EXPECT_EQ(UTF8Encode(fiche.BtnAnnuler->Caption()), "&Annuler");

  // The language already in use is written all the same.
  fiche.BtnValiderClick();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_EQ(LangueEnregistree(), 1036u);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte),
            "La langue \"Français\" sera prise en compte au prochain démarrage de l'application.");
}

TEST_F(FicheChoixLangueEssai, WithoutActiveLanguageValidatingWaitsForAChoiceAndCancellingWritesNothing) {
  TFicheChoixLangue fiche(nullptr, LanguesChoixEssai(false), u"Orvalis");
  EXPECT_EQ(fiche.CBLangues->ItemIndex(), -1);
  EXPECT_FALSE(fiche.BtnValider->Enabled());
  // Called directly, this gets past the disabled button: the handler itself has to refuse when no
  // language is chosen.
  fiche.BtnValiderClick();
  EXPECT_EQ(LangueEnregistree(), 0u);
  EXPECT_TRUE(FMessages->Appels().empty());

  fiche.Show();
  TraiterEvenements();
  SimulerClic(*fiche.BtnAnnuler, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(fiche.ModalResult(), mrCancel);
  EXPECT_EQ(LangueEnregistree(), 0u);

  fiche.CBLangues->SetItemIndex(1);
  // Runs the change handler by hand after the index is set from code; it is what enables the
  // button.
  fiche.CBLanguesChange();
  EXPECT_TRUE(fiche.BtnValider->Enabled());
  // Clears the mrCancel left by the click above, so that the mrOk expected below can come only
  // from Valider.
  fiche.SetModalResult(mrNone);
  SimulerClic(*fiche.BtnValider, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_EQ(LangueEnregistree(), 2057u);
  fiche.Hide();
}

TEST_F(FicheChoixLangueEssai, AFailedWriteShowsItsErrorAndKeepsTheWindowOpen) {
  // The user's hive cannot be made where a file already stands (whoever runs the test).
  std::ofstream(FDossier / "utilisateur") << "occupé";
  // The blocking file is already in place here, so the form opens normally and the failure comes
  // with the write that the click starts.
  TFicheChoixLangue fiche(nullptr, LanguesChoixEssai(true), u"Orvalis");
  fiche.Show();
  TraiterEvenements();
  SimulerClic(*fiche.BtnValider, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(fiche.ModalResult(), mrNone);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  const std::string erreur = UTF8Encode(FMessages->Appels()[0].Texte);
  // One message is shown either way, so its text is what tells the error from the success notice:
  // no promise for the next start, and the name of the call that failed.
  EXPECT_EQ(erreur.find("prochain démarrage"), std::string::npos) << erreur;
  EXPECT_NE(erreur.find("RegSetValueEx"), std::string::npos) << erreur;
  fiche.Hide();
}

// Builds and shows the form at a fixed place, then takes its picture before hiding it. ANom lands
// in the explanation label, so it changes the image.
std::unique_ptr<TBitmap> CaptureChoixLangue(StringView ANom) {
  TFicheChoixLangue fiche(nullptr, LanguesChoixEssai(true), ANom);
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(fiche);
  fiche.Hide();
  return image;
}

TEST_F(FicheChoixLangueEssai, TheWindowAsShown) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureChoixLangue(u"Orvalis"), "fiche-choix-langue"));
}

TEST_F(FicheChoixLangueEssai, AMissingGlyphInTheExplanationFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // The name is one letter short, a very small difference in the picture. The comparison must
  // still notice it, which shows that its tolerance does not hide a lost glyph.
  EXPECT_FALSE(ComparerAvecReference(*CaptureChoixLangue(u"Orvali"), "fiche-choix-langue"));
}

}  // namespace
}  // namespace orv
