/*
 * Builds dialog boxes from JSON pages kept in a resource module, and checks their class, buttons,
 * caption and look. The pages are reached in three ways: by the editor that builds the box, by the
 * service that shows it and answers with the button pressed, and by a form's help button. The
 * fixture packs the pages into a zip, loads it as a data module and makes it the program's
 * resource instance, so that pages are found by name during the test. Tests that open a modal box
 * set up their handler beforehand, because the opening call returns only once the box is closed.
 */
#include "ui/dialogs/KBTraductionEditeur.h"

#include <gtest/gtest.h>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Zip.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ImplMonsieurFiche.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/messages/KBMessages.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// The pages of the fixture module, as the interface-text module holds them.
const std::pair<const char16_t*, const char*> kPagesEssai[] = {
    {u"MFicheEssai", R"({"titre":"Essai","html":"<p>Une page <b>d'aide</b> de fiche.</p>","width":300})"},
    {u"PageInformation", R"({"titre":"Ignoré","type":2,"html":"<p>Pour information.</p>"})"},
    {u"PageQuestion", R"({"titre":"Question","type":3,"boutons":10,"html":"<p>Continuer ?</p>"})"},
    {u"PageInconnue", R"({"titre":"Rien","type":9,"html":"<p>x</p>"})"},
    {u"PageVide", ""},
    {u"PageTexte", "pas un objet"},
};

// A resource module file with the pages, made the program's interface-text module while the test
// runs; the service registered under IMonsieurFiche. Both put back afterwards.
class PagesFichesEssai : public testing::Test {
protected:
  PagesFichesEssai() {
    const String chemin = FDossier.Sous("pages.zip");
    {
      TZipFile zip;
      zip.Open(chemin, zmWrite);
      // Entry names are made of a fixed prefix, the page name and a fixed suffix, as in
      // 23/PageVide/0. PageVide gives an entry of zero bytes, which is present but empty, unlike
      // the name "absent" used below.
      for (const auto& [nom, texte] : kPagesEssai)
        zip.Add(TBytes(texte, texte + std::char_traits<char>::length(texte)), String(u"23/") + nom + u"/0");
      // The archive must be complete on disk before it is loaded as a module.
      zip.Close();
    }
    FModule = LoadLibraryDonnees(chemin);
    // Only the entry of the program itself is redirected; its former resource instance is kept so
    // that the destructor can put it back.
    EnumModules([this](TLibModule& AModule) {
      if (AModule.Instance != HInstance()) return;
      FAncienneInstance = AModule.ResInstance;
      AModule.ResInstance = FModule;
    });
    TSingletonDictionnaireExtensions::AjouterExtensions({IMonsieurFiche::IID}, FService);
  }
  // The order matters: the service is withdrawn first, then the program gets its own resources
  // back, and only then is the module freed. Freed earlier, it would leave the program pointing at
  // a module that is gone.
  ~PagesFichesEssai() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
    EnumModules([this](TLibModule& AModule) {
      if (AModule.Instance == HInstance()) AModule.ResInstance = FAncienneInstance;
    });
    FreeLibrary(FModule);
    OptionsLibrairies().EspionStructureKerbel = FEspion;
  }

  // Members are destroyed after the destructor's body, so the folder holding the zip outlasts the
  // module loaded from it.
  test::DossierTemporaire FDossier;
  HMODULE FModule = 0;
  HMODULE FAncienneInstance = 0;
  Ref<IMonsieurFiche> FService = Ref<IMonsieurFiche>(Creer<TMonsieurFiche>());
  // Read while the fixture is being built, before a test body can change the option; the
  // destructor writes this value back.
  bool FEspion = OptionsLibrairies().EspionStructureKerbel;
};

// A message box that has a title panel shows its title there, so that caption is read; other boxes
// answer with their own caption.
std::string TitreBoiteTraduction(TKBCustomBoiteDeDialogue& ABoite) {
  auto* message = dynamic_cast<TKBCustomMessage*>(&ABoite);
  return message && message->PanelTitre() ? UTF8Encode(message->PanelTitre()->Caption()) : UTF8Encode(ABoite.Caption());
}

TEST_F(PagesFichesEssai, EachPageBuildsTheBoxOfItsType) {
  struct Cas {
    const char16_t* Page;
    bool Espion;
    const char* Classe;  // nullptr: no box
    std::vector<TKBBDBouton> Boutons;
    std::string Titre;
  };
  const Cas cas[] = {
      // Without "type", a hosted-form box; without "boutons", Fermer alone.
      {u"MFicheEssai", false, "TKBMrFiche", {KBBFermer}, "Essai"},
      {u"MFicheEssai", true, "TKBMrFiche", {KBBFermer}, "[MFicheEssai] Essai"},
      // The information box keeps its own caption.
      {u"PageInformation", false, "TKBInformation", {KBBFermer}, "Information - "},
      {u"PageQuestion", false, "TKBConfirmation", {KBBYes, KBBNo}, "Confirmation - "},
      {u"PageInconnue", false, nullptr, {}, ""},
      {u"PageVide", false, nullptr, {}, ""},
      {u"PageTexte", false, nullptr, {}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Page));
    // The option is set before the page is loaded. The first two cases differ only by it, and the
    // second title gains the page name in brackets.
    OptionsLibrairies().EspionStructureKerbel = c.Espion;
    TKBTraductionEditeur editeur(nullptr);
    editeur.Charger(c.Page);
    TKBCustomBoiteDeDialogue* boite = editeur.Boite();
    if (!c.Classe) {
      EXPECT_EQ(boite, nullptr);
      continue;
    }
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->ClassName(), UTF8ToString(c.Classe));
    // The loop goes through the whole range of buttons, so one too many fails as surely as one
    // missing. PageQuestion must have Yes and No and nothing else.
    for (int b = KBBYes; b < kNombreBoutonsDialogue; ++b) {
      const bool attendu = std::ranges::find(c.Boutons, static_cast<TKBBDBouton>(b)) != c.Boutons.end();
      EXPECT_EQ(boite->Bouton(static_cast<TKBBDBouton>(b)) != nullptr, attendu) << b;
    }
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // what follows "Confirmation - " is left open.
    EXPECT_EQ(TitreBoiteTraduction(*boite).rfind(c.Titre, 0), 0u) << TitreBoiteTraduction(*boite);
    // The viewer must sit beside the control the box hosts, under the same parent; for a box that
    // hosts no control, it must have no parent.
    EXPECT_EQ(editeur.Visionneuse()->Parent(), boite->Controle() ? boite->Controle()->Parent() : nullptr);
  }
}

TEST_F(PagesFichesEssai, AMissingPageRaisesAndTheServiceAnswersZero) {
  TKBTraductionEditeur editeur(nullptr);
  EXPECT_THROW(editeur.Charger(u"absent"), EResNotFound);
  // The editor raises for a missing page, whereas the service answers 0 for a missing page, an
  // empty page and an empty name alike.
  EXPECT_EQ(FService->AfficherFiche(u"absent"), 0);
  EXPECT_EQ(FService->AfficherFiche(u"PageVide"), 0);
  EXPECT_EQ(FService->AfficherFiche(u""), 0);
  struct Cas {
    const char16_t* Page;
    const char* Titre;
  };
  const Cas cas[] = {{u"MFicheEssai", "Essai"}, {u"PageTexte", ""}, {u"PageVide", ""}, {u"absent", ""}};
  for (const Cas& c : cas) {
    // A page that is not a JSON object, an empty page and a missing one all give an empty title,
    // and both title methods must agree.
    EXPECT_EQ(UTF8Encode(FService->TitreFiche(c.Page)), c.Titre);
    EXPECT_EQ(UTF8Encode(FService->TitreFiche2(c.Page)), c.Titre);
  }
}

TEST_F(PagesFichesEssai, TheServiceShowsThePageAndAnswersTheButtonPressed) {
  // Set up before the call below, which does not return until the box is closed; the click on Yes
  // closes it and becomes the answer mrYes.
  test::DansFenetreModale<TKBConfirmation>([](TKBConfirmation& ABoite) {
    ASSERT_NE(ABoite.Bouton(KBBYes), nullptr);
    SimulerClic(*ABoite.Bouton(KBBYes), TPoint{5, 5});
  });
  EXPECT_EQ(FService->AfficherFiche2(u"PageQuestion"), mrYes);
}

TEST_F(PagesFichesEssai, AFormsHelpButtonOpensItsPage) {
  TKBSkinForm fiche(nullptr);
  auto& aide = Creer<TKBFlatBoutonImage>(fiche);
  aide.SetParent(&fiche);
  fiche.DefinirAide(u"MFicheEssai", &aide);
  fiche.Show();
  TraiterEvenements();
  // The checks in the handler count for nothing if it does not run, so this flag proves that the
  // click on the help button did open the box.
  bool vue = false;
  test::DansFenetreModale<TKBMrFiche>([&](TKBMrFiche& ABoite) {
    vue = true;
    EXPECT_EQ(TitreBoiteTraduction(ABoite), "Essai");
    SimulerClic(*ABoite.Bouton(KBBFermer), TPoint{5, 5});
  });
  SimulerClic(aide, TPoint{3, 3});
  TraiterEvenements();
  EXPECT_TRUE(vue);
  fiche.Hide();
}

TEST_F(PagesFichesEssai, ThePageAsShown) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TKBTraductionEditeur editeur(nullptr);
  editeur.Charger(u"MFicheEssai");
  ASSERT_NE(editeur.Boite(), nullptr);
  // A fixed corner and a plain Show, without a modal loop, leave the test free to capture the box
  // from the same place at each run.
  editeur.Boite()->SetLeft(0);
  editeur.Boite()->SetTop(0);
  editeur.Boite()->Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*editeur.Boite()), "page-aide"));
  editeur.Boite()->Hide();
}

}  // namespace
}  // namespace orv
