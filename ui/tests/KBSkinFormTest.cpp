/*
 * Tests how skinned forms get their skin data and owner, and how window placements and session
 * values go through the user's registry key. The skin half registers a manager in the extension
 * dictionary, creates forms by the different factory functions and compares their skin data with
 * what the manager gives for an index. The registry half runs on a fixture with its own hive
 * folder, version and monitors, so stored texts and rectangles can be checked to the pixel. A
 * stored placement reads flag;top;left;bottom;right, while Rect takes left, top, right, bottom, so
 * the numbers change places between the two. Reads and writes need InitialiserRegistre first and
 * come to nothing after FinaliserRegistre.
 */
#include "ui/forms/KBSkinForm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/essais/Simulation.h"
#include "system/windows/Registre.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/skin/DeclarerSkin.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

// A window of the console whose placement is remembered under its class name.
class FicheApercuEssai : public TKBSkinForm {
  ORV_CLASSE(FicheApercuEssai, TKBSkinForm)
public:
  using TKBSkinForm::TKBSkinForm;
};

// The extension dictionary and the theme options are shared by the whole process. The dictionary
// is emptied before and after a test, so a manager registered in one test cannot hand its skin to
// the forms of the next.
class TKBSkinFormSkin : public testing::Test {
protected:
  // GoogleTest runs this once for the suite, before the first SetUp, so the skin classes are
  // declared before a test creates a manager.
  static void SetUpTestSuite() { DeclarerClassesSkin(); }
  void SetUp() override {
    OptionsLibrairies().GestionThemesVCL.themeactif = false;
    TSingletonDictionnaireExtensions::Finaliser();
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    OptionsLibrairies().GestionThemesVCL = FOptions;
    TStyleManager::DefinirActif(kNomStyleSysteme);
  }
  // Copied while the fixture is constructed, which GoogleTest does before SetUp, so it holds the
  // options as they were before themeactif was cleared. TearDown writes the whole copy back.
  const decltype(TypeOptionsLibrairies::GestionThemesVCL) FOptions = OptionsLibrairies().GestionThemesVCL;
};

TEST_F(TKBSkinFormSkin, WithoutAManagerTheFormWorksWithoutSkinDataWithOneItTakesTheSkinAsked) {
  {
    // This form lives and dies before a manager is registered. It still has its mixin, but no skin
    // data, and it must be able to show itself in that state.
    TKBSkinForm fiche(nullptr);
    EXPECT_EQ(fiche.GetKBSkinData(), nullptr);
    EXPECT_FALSE(fiche.IsInitialized());
    ASSERT_NE(fiche.KBSkinInformations(), nullptr);
    fiche.SetBounds(10, 10, 200, 100);
    fiche.Show();
    TraiterEvenements();
    EXPECT_TRUE(fiche.Visible());
  }
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  // Forms created from here on find the manager through the dictionary. No form is handed the
  // manager directly.
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSkin::IID}, Ref<IInterface>(gestion));
  // Declared after gestion, so destroyed before it: the forms it owns go while the manager is
  // still referenced.
  TComponent proprietaire(nullptr);
  TKBSkinForm& parDefaut = TKBSkinForm::Create(proprietaire);
  TKBSkinForm& skin0 = TKBSkinForm::CreateAvecSkin(proprietaire, 0);
  // If both indexes gave the same skin data, the two comparisons below would pass whichever index
  // a form had used. Create without an index must end on skin 1, CreateAvecSkin on the 0 it is
  // given.
  ASSERT_NE(gestion->GetSkinData(0), gestion->GetSkinData(1));
  EXPECT_EQ(parDefaut.GetKBSkinData(), gestion->GetSkinData(1));
  EXPECT_EQ(skin0.GetKBSkinData(), gestion->GetSkinData(0));
  EXPECT_TRUE(skin0.IsInitialized());
}

TEST_F(TKBSkinFormSkin, OnPostInitSkinDataHearsTheSkinDataGiven) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  TKBSkinForm fiche(nullptr);
  // The manager is not registered here. The skin data is taken from it by hand, so the one
  // announcement counted below can come only from the SetKBSkinData call.
  TKBSkinData* donnees = gestion->GetSkinData(1);
  std::vector<TComponent*> expediteurs;
  fiche.OnPostInitSkinData = [&](TComponent& ASender) { expediteurs.push_back(&ASender); };
  fiche.SetKBSkinData(donnees);
  // Once, the sender being the skin data itself, not the form.
  EXPECT_EQ(expediteurs, std::vector<TComponent*>{donnees});
  // The setter of the published mixin changes nothing.
  TKBCustomSkinnable* mixin = fiche.KBSkinInformations();
  fiche.SetKBSkinInformations(nullptr);
  EXPECT_EQ(fiche.KBSkinInformations(), mixin);
}

TEST_F(TKBSkinFormSkin, BuiltInCodeTheOwnerIsKeptNoPopupParentTheCaptionAndTheSkin) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSkin::IID}, Ref<IInterface>(gestion));
  TForm principale(nullptr);
  // Create and CreateSansRessource differ only when there is a main form to reroute to: the first
  // replaces the application component by it as owner, the second keeps the owner it was given.
  Application()->SetMainForm(&principale);
  TKBSkinForm& menu = TKBSkinForm::CreateSansRessource(ComposantApplication(), u"Menu", 0);
  EXPECT_EQ(menu.Owner(), &ComposantApplication());
  EXPECT_EQ(menu.PopupParent(), nullptr);
  EXPECT_EQ(menu.Caption(), u"Menu");
  EXPECT_EQ(menu.GetKBSkinData(), gestion->GetSkinData(0));
  // The ordinary way gives the window to the main form.
  TKBSkinForm& fiche = TKBSkinForm::Create(ComposantApplication());
  EXPECT_EQ(fiche.Owner(), &principale);
  EXPECT_EQ(fiche.PopupParent(), &principale);
  // The SansMixin tag builds a form with no mixin at all, so GetKBSkinData has nothing to ask and
  // must still answer null.
  TKBSkinForm nue(nullptr, TKBSkinForm::SansMixin{});
  EXPECT_EQ(nue.KBSkinInformations(), nullptr);
  EXPECT_EQ(nue.GetKBSkinData(), nullptr);
  // Menu is owned by the application component and would outlive the test. Both forms are freed
  // while the main form still stands, and the application then forgets principale before that
  // local form is destroyed.
  Liberer(&menu);
  Liberer(&fiche);
  Application()->SetMainForm(nullptr);
}

// Placements are stored under the class name, so a derived form must report its own name, not that
// of its base. Otherwise two kinds of window would share one stored value.
TEST(TKBSkinForm, TheClassNameIsTheRegisteredOne) {
  TKBSkinForm fiche(nullptr);
  FicheApercuEssai apercu(nullptr);
  EXPECT_EQ(fiche.ClassName(), u"TKBSkinForm");
  EXPECT_EQ(apercu.ClassName(), u"FicheApercuEssai");
  EXPECT_TRUE(apercu.ClassType()->InheritsFrom(TKBCustomForm::StaticClassType()));
}

// --- The user's registry key ---

// The user's hive in a folder of the test, the key built for Orvalis 2026.3,
// and monitors of the test: 1920 x 1080 with a 40-pixel panel at the left.
class RegistreFichesEssai : public testing::Test {
protected:
  // The environment is prepared before the registry is initialised. The second variable is removed
  // so that a value set on the machine running the tests plays no part.
  void SetUp() override {
    FEnvironnement.Definir("XDG_CONFIG_HOME", FDossier.Chemin().string());
    FEnvironnement.Retirer("ORV_REGISTRE_UTILISATEUR");
    InitialiserRegistre(*FInfo);
  }
  void TearDown() override { FinaliserRegistre(); }

  static constexpr char16_t kCleFenetres[] = u"Software\\Kerbel\\Orvalis\\2026.3\\Windows";

  // Reads the raw text, past the placement and session functions. A missing value becomes
  // <absent>, so it cannot be taken for a stored empty text. A new TRegistre per call keeps an
  // earlier error flag out of the answer.
  String Stocke(StringView ACle, StringView ANom) {
    TRegistre registre;
    String valeur = registre.LireUserClef(ACle, ANom);
    return registre.fWasError ? String(u"<absent>") : valeur;
  }
  // A failed ASSERT leaves this helper only. The calling test goes on, with the failure recorded.
  void Stocker(StringView ACle, StringView ANom, StringView AValeur) {
    TRegistre registre;
    registre.EcrireUserClef(ACle, ANom, AValeur);
    ASSERT_FALSE(registre.fWasError);
  }
  // Gives the hive file as one text. If the file cannot be opened nothing is copied and the result
  // is empty, so the searches in it fail.
  std::string FichierRuche() {
    std::ifstream f(FDossier / "kerbel/registre.ruche");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Members are destroyed in reverse order: the monitors, the product information and the
  // environment override go before the folder that the override points to.
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  // The key shows 2026.3: the year and the high byte 3 of 0x0312. The low byte 0x12 and the final
  // 7 do not appear in it.
  Ref<test::TInformationApplicationEssai> FInfo =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 0x0312, 7});
  // The first rectangle is the monitor, the second its work area. The work area starts at 40 and
  // is 1920 - 40 = 1880 wide, the width the centring tests count with.
  GardeEssai FMoniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(40, 0, 1920, 1080), 96, true}});
};

TEST_F(RegistreFichesEssai, TheKeyIsBuiltOnceFromTheProductAndShortVersion) {
  EXPECT_EQ(RacineRegistre(), u"Software\\Kerbel\\Orvalis\\2026.3\\");
  // A second initialisation with another product and version changes nothing while a key stands.
  // The first one holds until FinaliserRegistre.
  test::TInformationApplicationEssai autre(false, TypeVersion{2030, 0x0100});
  autre.FNomProduit = u"Autre";
  InitialiserRegistre(autre);
  EXPECT_EQ(RacineRegistre(), u"Software\\Kerbel\\Orvalis\\2026.3\\");
}

TEST_F(RegistreFichesEssai, SessionValuesAndNothingBeforeTheKeyNorAfterTheEnd) {
  EcrireValeurSession(u"DernierServeur", u"serveur-1");
  EXPECT_EQ(LireValeurSession(u"DernierServeur"), u"serveur-1");
  EXPECT_EQ(Stocke(u"Software\\Kerbel\\Orvalis\\2026.3\\Session", u"DernierServeur"), u"serveur-1");
  EXPECT_EQ(LireValeurSession(u"Inconnue"), u"");
  // Without a key, reads give an empty text and writes are dropped without an error, for session
  // values and placements alike.
  FinaliserRegistre();
  EXPECT_EQ(RacineRegistre(), u"");
  EXPECT_EQ(LireValeurSession(u"DernierServeur"), u"");
  EcrireValeurSession(u"Autre", u"x");
  FicheApercuEssai fiche(nullptr);
  SauverPlacementFenetre(fiche, {}, u"");
  TypePlacementFenetre placement;
  EXPECT_FALSE(fiche.LirePlacementFenetre({}, u"", placement));
  // The key is built again so that reads reach the hive. Neither the session value nor the
  // placement written in between may be found there.
  InitialiserRegistre(*FInfo);
  EXPECT_EQ(LireValeurSession(u"Autre"), u"");
  EXPECT_EQ(Stocke(kCleFenetres, u"FicheApercuEssai"), u"<absent>");
}

TEST_F(RegistreFichesEssai, AMaximisedWindowSavesItsRestoredRectangleAndReopensMaximised) {
  {
    FicheApercuEssai fiche(nullptr);
    fiche.SetResizeable(true);
    fiche.Show();
    TraiterEvenements();
    // The bounds are set before maximising, so they become the rectangle the window returns to.
    // That one is saved, not the maximised one.
    fiche.SetBounds(100, 200, 640, 480);
    fiche.SetWindowState(wsMaximized);
    TraiterEvenements();
    ASSERT_EQ(fiche.WindowState(), wsMaximized);
    SauverPlacementFenetre(fiche, {u"Impressions", u"Apercu"}, u"");
  }
  // The names of the list become subkeys, in order. The text is 1 for maximised, top 200, left
  // 100, bottom 200 + 480 = 680, right 100 + 640 = 740.
  EXPECT_EQ(Stocke(String(kCleFenetres) + u"\\Impressions\\Apercu", u"FicheApercuEssai"), u"1;200;100;680;740");
  FicheApercuEssai fiche(nullptr);
  fiche.SetResizeable(true);
  // Other bounds than the saved ones, so the rectangle found at the end can only come from the
  // stored text.
  fiche.SetBounds(0, 0, 300, 200);
  fiche.RestaurerPlacementFenetre({u"Impressions", u"Apercu"}, u"", 1);
  EXPECT_EQ(fiche.WindowState(), wsMaximized);
  // While the window is maximised its restored rectangle has to be read from NormalPosition.
  EXPECT_EQ(fiche.LirePlacement().NormalPosition, Rect(100, 200, 740, 680));
}

TEST_F(RegistreFichesEssai, StoredTextsAreReadStrictly) {
  struct Cas {
    const char16_t* Texte;
    bool Lu;
    TRect Rect;
    bool Maximisee;
  };
  // The flag may be 0, 1, -1, True or False, and exactly four whole numbers must follow, negative
  // ones included. In the first case top 100, left 200, bottom 700, right 1000 becomes Rect(200,
  // 100, 1000, 700). A missing, empty or extra field, a trailing separator, quotes or another
  // separator refuses the whole text.
  const Cas cas[] = {
      {u"0;100;200;700;1000", true, Rect(200, 100, 1000, 700), false},
      {u"1;100;200;700;1000", true, Rect(200, 100, 1000, 700), true},
      {u"-1;100;200;700;1000", true, Rect(200, 100, 1000, 700), true},
      {u"True;100;200;700;1000", true, Rect(200, 100, 1000, 700), true},
      {u"False;-10;-20;700;1000", true, Rect(-20, -10, 1000, 700), false},
      {u"0;100;200;700", false, {}, false},
      {u"0;100;200;700;1000;", false, {}, false},
      {u"0;100;200;700;1000;5", false, {}, false},
      {u"Vrai;100;200;700;1000", false, {}, false},
      {u"0;100;deux cents;700;1000", false, {}, false},
      {u"0;100;;700;1000", false, {}, false},
      {u"0 100 200 700 1000", false, {}, false},
      {u"\"0;100\";200;700;1000", false, {}, false},
      {u"", false, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    Stocker(kCleFenetres, u"FicheApercuEssai", c.Texte);
    FicheApercuEssai fiche(nullptr);
    TypePlacementFenetre placement;
    ASSERT_EQ(fiche.LirePlacementFenetre({}, u"", placement), c.Lu);
    // After a refusal nothing is promised about the contents of placement, so only the returned
    // value is checked.
    if (!c.Lu) continue;
    EXPECT_EQ(placement.Rect, c.Rect);
    EXPECT_EQ(placement.Maximisee, c.Maximisee);
  }
}

TEST_F(RegistreFichesEssai, TheSavedRectangleComesBackNotMaximised) {
  Stocker(kCleFenetres, u"FicheApercuEssai", u"0;100;200;700;1000");
  FicheApercuEssai fiche(nullptr);
  fiche.SetResizeable(true);
  fiche.RestaurerPlacementFenetre({}, u"", 1);
  EXPECT_EQ(fiche.WindowState(), wsNormal);
  EXPECT_EQ(fiche.Left(), 200);
  EXPECT_EQ(fiche.Top(), 100);
  EXPECT_EQ(fiche.BoundsRect().Right, 1000);
  EXPECT_EQ(fiche.BoundsRect().Bottom, 700);
  TypePlacementFenetre placement;
  ASSERT_TRUE(fiche.LirePlacementFenetre({}, u"", placement));
  // The rectangle lies on the fixture's one monitor, and reading the placement also names that
  // monitor.
  EXPECT_EQ(placement.Moniteur, Screen().PrimaryMonitor());
}

TEST_F(RegistreFichesEssai, EachOrientationKeepsItsOwnPlacementAndTheFileNamesThem) {
  FicheApercuEssai fiche(nullptr);
  fiche.SetBounds(100, 100, 400, 600);
  SauverPlacementFenetre(fiche, {u"Apercu"}, u"poPortrait");
  fiche.SetBounds(120, 110, 600, 400);
  SauverPlacementFenetre(fiche, {u"Apercu"}, u"poLandscape");
  const String cle = String(kCleFenetres) + u"\\Apercu";
  // The last argument is added to the class name, so both orientations sit side by side in one
  // subkey. Portrait is 400 x 600 at left 100, top 100, hence bottom 700 and right 500. Landscape
  // is 600 x 400 at left 120, top 110, hence bottom 510 and right 720.
  EXPECT_EQ(Stocke(cle, u"FicheApercuEssaipoPortrait"), u"0;100;100;700;500");
  EXPECT_EQ(Stocke(cle, u"FicheApercuEssaipoLandscape"), u"0;110;120;510;720");
  // The form still has its landscape bounds here, so the portrait rectangle can only come from the
  // value with that suffix.
  fiche.RestaurerPlacementFenetre({u"Apercu"}, u"poPortrait", 1);
  EXPECT_EQ(fiche.BoundsRect(), Rect(100, 100, 500, 700));
  // Looks at the file itself, since the registry reading back its own writes would not show how
  // they are laid out on disk.
  const std::string texte = FichierRuche();
  EXPECT_NE(texte.find("[Software\\Kerbel\\Orvalis\\2026.3\\Windows\\Apercu]"), std::string::npos) << texte;
  EXPECT_NE(texte.find("\"FicheApercuEssaipoPortrait\"=\"0;100;100;700;500\""), std::string::npos) << texte;
  EXPECT_NE(texte.find("\"FicheApercuEssaipoLandscape\"=\"0;110;120;510;720\""), std::string::npos) << texte;
}

TEST_F(RegistreFichesEssai, WithNothingStoredTheWindowIsCentredInTheWorkArea) {
  FicheApercuEssai fiche(nullptr);
  fiche.SetBounds(0, 0, 400, 300);
  // Mode 1 keeps the form's size and centres it: the middle of the work area is 40 + 940 = 980
  // across and 540 down, so 400 x 300 lands on (780, 390, 1180, 690).
  fiche.RestaurerPlacementFenetre({u"Import"}, u"", 1);
  // In the work area beside the panel, not on the monitor's centre.
  EXPECT_EQ(fiche.BoundsRect(), Rect(40 + 1880 / 2 - 200, 1080 / 2 - 150, 40 + 1880 / 2 + 200, 1080 / 2 + 150));
  // Mode 2 ignores the form's size and takes 80 % of the work area: 1880 x 1080 gives 1504 x 864,
  // centred at (228, 108, 1732, 972).
  fiche.RestaurerPlacementFenetre({u"Import"}, u"", 2);
  EXPECT_EQ(fiche.BoundsRect(), Rect(40 + 940 - 752, 540 - 432, 40 + 940 - 752 + 1504, 540 - 432 + 864));
}

TEST_F(RegistreFichesEssai, ARectangleOffTheDesktopIsMovedOrReplaced) {
  struct Cas {
    const char16_t* Texte;
    TRect Attendu;
  };
  // In the first case the corner (-500, -300) is outside. The rectangle keeps its 400 x 200 and
  // moves to (40, 0). In the second the corner (1700, 900) is inside but right 2100 and bottom
  // 1300 are not. The stored 400 x 400 is dropped for the form's own 400 x 300, centred.
  const Cas cas[] = {
      // The corner outside the desktop: to the primary work area's corner.
      {u"0;-300;-500;-100;-100", Rect(40, 0, 440, 200)},
      // The corner inside, the rest out: the default rectangle.
      {u"0;900;1700;1300;2100", Rect(40 + 940 - 200, 540 - 150, 40 + 940 + 200, 540 + 150)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    Stocker(kCleFenetres, u"FicheApercuEssai", c.Texte);
    FicheApercuEssai fiche(nullptr);
    fiche.SetBounds(0, 0, 400, 300);
    fiche.RestaurerPlacementFenetre({}, u"", 1);
    EXPECT_EQ(fiche.BoundsRect(), c.Attendu);
  }
}

TEST_F(RegistreFichesEssai, Mode2StartsOnTheSmallestMonitorOfTheSameResolutionWhenAsked) {
  // Takes the place of the fixture's single monitor for this test. The third screen is the
  // smallest, but its 144 differs from the primary's 96, so the choice must fall on the second.
  const GardeEssai moniteurs = DefinirMoniteursEssai({
      {Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96, true},
      {Rect(1920, 0, 3200, 1024), Rect(1920, 0, 3200, 1024), 96, false},
      {Rect(3200, 0, 4000, 600), Rect(3200, 0, 4000, 600), 144, false},
  });
  FicheApercuEssai fiche(nullptr);
  fiche.RestaurerPlacementFenetre({}, u"", 2);
  // With the option off the primary monitor is used: 80 % of 1920 x 1040 is 1536 x 832, giving
  // (192, 104, 1728, 936).
  EXPECT_EQ(fiche.BoundsRect(), Rect(960 - 768, 520 - 416, 960 + 768, 520 + 416));
  OptionsLibrairies().DemarrerSurPlusPetitEcran = true;
  fiche.RestaurerPlacementFenetre({}, u"", 2);
  // The option is global, so it is put back as soon as the call is over.
  OptionsLibrairies().DemarrerSurPlusPetitEcran = false;
  // 80 % of 1280 x 1024 is 1024 x 819, the fraction of 819.2 being cut. Half of 819 is taken as
  // 409, so the window is (2048, 103, 3072, 922).
  EXPECT_EQ(fiche.BoundsRect(), Rect(1920 + 640 - 512, 512 - 409, 1920 + 640 - 512 + 1024, 512 - 409 + 819));
}

}  // namespace
}  // namespace orv
