#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A shown form with a panel filling what the bar leaves, and a main menu of
// its own (not owned by the form: the bar is what the form is given):
// "&Fichier" (Ouvrir Ctrl+O, a line, Quitter), "Edition" (Copier), a hidden
// "Caché" and a disabled command "Aide" without sub-items. Each click is
// written to the journal.
struct BarreFixture {
  BarreFixture() {
    Forme.SetBounds(40, 40, 420, 260);
    Panneau.SetParent(&Forme);
    Panneau.SetAlign(alClient);
    Fichier = &Ajouter(Menu->Items(), u"&Fichier");
    Ouvrir = &Ajouter(*Fichier, u"Ouvrir");
    Ouvrir->SetShortCut(static_cast<TShortCut>(scCtrl | 'O'));
    Ajouter(*Fichier, u"-");
    Ajouter(*Fichier, u"Quitter");
    Edition = &Ajouter(Menu->Items(), u"Edition");
    Ajouter(*Edition, u"Copier");
    Cache = &Ajouter(Menu->Items(), u"Caché");
    Cache->SetVisible(false);
    Aide = &Ajouter(Menu->Items(), u"Aide");
    Aide->SetEnabled(false);
    Forme.SetMenu(Menu.get());
    Forme.Show();
    TraiterEvenements();
  }

  TMenuItem& Ajouter(TMenuItem& AParent, const char16_t* ALibelle) {
    auto& element = Creer<TMenuItem>(*Menu);
    element.SetCaption(ALibelle);
    if (!element.IsLine())
      element.OnClick = [this, ALibelle](TComponent&) { Journal.push_back("clic " + UTF8Encode(ALibelle)); };
    AParent.Add(element);
    return element;
  }

  std::vector<std::string> Barre() {
    std::vector<std::string> textes;
    for (const EntreeBarreMenus& e : EntreesBarreMenus(Forme))
      textes.push_back(UTF8Encode(e.Texte) + (e.Actif ? "" : " (inactif)"));
    return textes;
  }

  TPoint Centre(int AIndex) {
    const std::vector<EntreeBarreMenus> entrees = EntreesBarreMenus(Forme);
    if (AIndex >= static_cast<int>(entrees.size())) throw EArgumentException(u"Entrée de barre absente");
    const TRect& r = entrees[static_cast<size_t>(AIndex)].Rect;
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  TForm Forme{nullptr};
  TPanel& Panneau = Creer<TPanel>(Forme);
  std::unique_ptr<TMainMenu> Menu = std::make_unique<TMainMenu>(nullptr);
  TMenuItem* Fichier = nullptr;
  TMenuItem* Ouvrir = nullptr;
  TMenuItem* Edition = nullptr;
  TMenuItem* Cache = nullptr;
  TMenuItem* Aide = nullptr;
  std::vector<std::string> Journal;
};

std::vector<std::string> BarreTextesMenu() {
  std::vector<std::string> textes;
  for (const String& t : TextesMenuOuvert()) textes.push_back(UTF8Encode(t));
  return textes;
}

// Clicks the entry of the open menu at AIndex (entries shown, lines counted).
void BarreCliquerMenu(int AIndex) {
  const std::vector<TRect> entrees = EntreesMenuOuvert();
  ASSERT_GT(static_cast<int>(entrees.size()), AIndex);
  const TRect& r = entrees[static_cast<size_t>(AIndex)];
  const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  SimulerSourisMenu(ActionSouris::Deplacement, p);
  SimulerSourisMenu(ActionSouris::Appui, p);
  SimulerSourisMenu(ActionSouris::Relache, p);
}

TEST(BarreMenus, ShowsTheVisibleBarItemsAboveTheAlignedControlsAndFollowsTheirChanges) {
  BarreFixture f;
  EXPECT_EQ(f.Forme.Menu(), f.Menu.get());
  // "F" is the first item's; the others get the first letter no sibling uses.
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier", "&Edition", "&Aide (inactif)"}));
  const int hauteur = EntreesBarreMenus(f.Forme)[0].Rect.Bottom;
  EXPECT_GT(hauteur, 10);
  EXPECT_GE(f.Panneau.Top(), hauteur);
  EXPECT_EQ(f.Panneau.Top() + f.Panneau.Height(), f.Forme.ClientHeight());

  // States, captions and items as they change, many changes rebuilding once.
  f.Edition->SetCaption(u"Affichage");
  f.Cache->SetVisible(true);
  f.Aide->SetEnabled(true);
  f.Fichier->SetEnabled(false);
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier (inactif)", "&Affichage", "&Caché", "A&ide"}));
  f.Menu->Items().Remove(*f.Cache);
  f.Ajouter(f.Menu->Items(), u"-");
  f.Ajouter(f.Menu->Items(), u"Outils");
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier (inactif)", "&Affichage", "A&ide", "-", "&Outils"}));
  // A line is no command: a click on it runs nothing.
  SimulerClic(f.Forme, f.Centre(3));
  TraiterEvenements();
  EXPECT_TRUE(f.Journal.empty());

  // A menu bound to an action shows what the action says.
  TAction action(nullptr);
  action.SetCaption(u"Fenêtres");
  f.Aide->SetAction(&action);
  action.SetEnabled(false);
  TraiterEvenements();
  EXPECT_EQ(f.Barre()[2], "F&enêtres (inactif)");

  // The menu freed: no bar, the panel takes the whole window back.
  f.Menu.reset();
  TraiterEvenements();
  EXPECT_EQ(f.Forme.Menu(), nullptr);
  EXPECT_TRUE(EntreesBarreMenus(f.Forme).empty());
  EXPECT_EQ(f.Panneau.Top(), 0);
  // Taking the bar away does the same.
  TMainMenu autre(nullptr);
  Creer<TMenuItem>(autre).SetCaption(u"Seul");
  autre.Items().Add(*static_cast<TMenuItem*>(autre.Components(0)));
  f.Forme.SetMenu(&autre);
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Seul"}));
  EXPECT_GT(f.Panneau.Top(), 0);
  f.Forme.SetMenu(nullptr);
  EXPECT_EQ(f.Panneau.Top(), 0);
  EXPECT_TRUE(EntreesBarreMenus(f.Forme).empty());
}

TEST(BarreMenus, AMergedMenuTakesThePlaceOfTheBarItemsOfItsGroupIndexes) {
  BarreFixture f;
  f.Fichier->SetGroupIndex(0);
  f.Edition->SetGroupIndex(10);
  f.Aide->SetGroupIndex(20);
  f.Aide->SetEnabled(true);
  auto fusionne = std::make_unique<TMainMenu>(nullptr);
  bool vueCliquee = false;
  for (auto [libelle, groupe] : {std::pair{u"Vue", 10}, std::pair{u"Outils", 15}}) {
    auto& element = Creer<TMenuItem>(*fusionne);
    element.SetCaption(libelle);
    element.SetGroupIndex(static_cast<uint8_t>(groupe));
    fusionne->Items().Add(element);
  }
  fusionne->Items().Items(0)->OnClick = [&](TComponent&) { vueCliquee = true; };
  fusionne->Items().Items(1)->SetShortCut(static_cast<TShortCut>(scCtrl | 'T'));
  bool outilsRaccourci = false;
  fusionne->Items().Items(1)->OnClick = [&](TComponent&) { outilsRaccourci = true; };

  f.Menu->Merge(fusionne.get());
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier", "&Vue", "&Outils", "&Aide"}));
  // A change in the merged menu shows in the bar.
  fusionne->Items().Items(0)->SetEnabled(false);
  TraiterEvenements();
  EXPECT_EQ(f.Barre()[1], "&Vue (inactif)");
  fusionne->Items().Items(0)->SetEnabled(true);
  TraiterEvenements();
  // A merged command clicked in the bar runs at the loop's next turn; the
  // merged menu's shortcut reaches its item through the form.
  SimulerClic(f.Forme, f.Centre(1));
  TraiterEvenements();
  EXPECT_TRUE(vueCliquee);
  SimulerTouche('T', {ssCtrl});
  EXPECT_TRUE(outilsRaccourci);

  f.Menu->Unmerge(fusionne.get());
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier", "&Edition", "&Aide"}));
  // Freed while merged: the bar's own items come back.
  f.Menu->Merge(fusionne.get());
  TraiterEvenements();
  fusionne.reset();
  TraiterEvenements();
  EXPECT_EQ(f.Barre(), (std::vector<std::string>{"&Fichier", "&Edition", "&Aide"}));
}

TEST(BarreMenus, TheMouseOpensASubMenuUpdatedFromItsActionsAndItsChoiceRunsOnceAfterwards) {
  BarreFixture f;
  TAction action(nullptr);
  action.SetCaption(u"Ouvrir");
  int misesAJour = 0;
  int executions = 0;
  bool permis = false;
  action.OnUpdate = [&](TComponent&) {
    ++misesAJour;
    action.SetEnabled(permis);
  };
  bool ouvertPendant = true;
  action.OnExecute = [&](TComponent&) {
    ++executions;
    ouvertPendant = MenuOuvert();
  };
  f.Ouvrir->SetAction(&action);
  f.Ouvrir->SetShortCut(static_cast<TShortCut>(scCtrl | 'O'));
  action.SetShortCut(static_cast<TShortCut>(scCtrl | 'O'));
  const int avant = misesAJour;

  SimulerClic(f.Forme, f.Centre(0));
  EXPECT_TRUE(MenuOuvert());
  EXPECT_GT(misesAJour, avant);
  EXPECT_EQ(BarreTextesMenu(), (std::vector<std::string>{"&Ouvrir\tCtrl+O (inactif)", "-", "&Quitter"}));
  // A state that changes while the menu is open shows at once; a change of
  // the entries waits for the menu to close.
  permis = true;
  action.Update();
  f.Edition->SetCaption(u"Édition");
  TraiterEvenements();
  EXPECT_EQ(BarreTextesMenu()[0], "&Ouvrir\tCtrl+O");
  EXPECT_EQ(f.Barre()[1], "&Edition");
  BarreCliquerMenu(0);
  TraiterEvenements();
  // Once, with the menu closed.
  EXPECT_EQ(executions, 1);
  EXPECT_FALSE(ouvertPendant);
  EXPECT_FALSE(MenuOuvert());
  EXPECT_EQ(f.Barre()[1], "&Édition");

  // The item's shortcut runs it through the form, as its state says.
  SimulerTouche('O', {ssCtrl});
  EXPECT_EQ(executions, 2);
  permis = false;
  SimulerTouche('O', {ssCtrl});
  EXPECT_EQ(executions, 2);

  // A command of the bar itself, and a disabled one that runs nothing.
  f.Aide->SetEnabled(true);
  TraiterEvenements();
  SimulerClic(f.Forme, f.Centre(2));
  TraiterEvenements();
  f.Aide->SetEnabled(false);
  TraiterEvenements();
  SimulerClic(f.Forme, f.Centre(2));
  TraiterEvenements();
  EXPECT_EQ(f.Journal, (std::vector<std::string>{"clic Aide"}));
}

TEST(BarreMenus, TheKeyboardOpensAMenuByItsAcceleratorAndChoosesInIt) {
  BarreFixture f;
  SimulerTouche('E', {ssAlt});
  EXPECT_EQ(BarreTextesMenu(), (std::vector<std::string>{"&Copier"}));
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_FALSE(MenuOuvert());

  // Alt+F, down past the line to "Quitter", Enter.
  SimulerTouche('F', {ssAlt});
  ASSERT_TRUE(MenuOuvert());
  SimulerTouche(VK_DOWN);
  SimulerTouche(VK_RETURN);
  TraiterEvenements();
  EXPECT_FALSE(MenuOuvert());
  EXPECT_EQ(f.Journal, (std::vector<std::string>{"clic Quitter"}));
}

TEST(BarreMenus, AnExceptionOfAChosenItemGoesToTheApplicationsHandler) {
  BarreFixture f;
  int exceptions = 0;
  Application()->OnException = [&](TComponent&, std::exception_ptr) { ++exceptions; };
  f.Ouvrir->OnClick = [](TComponent&) { throw Exception(u"Échec voulu"); };
  SimulerClic(f.Forme, f.Centre(0));
  BarreCliquerMenu(0);
  TraiterEvenements();
  Application()->OnException = nullptr;
  EXPECT_EQ(exceptions, 1);
  EXPECT_FALSE(MenuOuvert());
}

TEST(BarreMenus, AFormFreedBeforeItsMenuLeavesTheMenuWhole) {
  auto menu = std::make_unique<TMainMenu>(nullptr);
  auto& element = Creer<TMenuItem>(*menu);
  element.SetCaption(u"Fichier");
  menu->Items().Add(element);
  {
    TForm forme(nullptr);
    forme.SetMenu(menu.get());
    forme.Show();
    TraiterEvenements();
    EXPECT_EQ(EntreesBarreMenus(forme).size(), 1u);
    // A change posted for the bar, then the form goes before it is shown.
    element.SetCaption(u"Fichiers");
  }
  TraiterEvenements();
  element.SetCaption(u"Autre");
  TraiterEvenements();
  menu.reset();
}

}  // namespace
}  // namespace orv
