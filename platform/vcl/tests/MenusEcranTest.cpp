/*
 * Opens popup menus for real and acts on them from inside their own run, then tests image lists by
 * reading back drawn pixels. Popup does not return until the menu closes, so a test builds a
 * MenusPendant first; its task runs while the menu is open, looks or clicks, and closes it. A
 * chosen command is not run by the click: it is queued on the application's loop and runs once
 * Popup has returned, which is why tests call TraiterEvenements before reading the journal.
 * Several tests destroy a control or an item between those two moments.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/MenusEcran.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

TBoucleMessages& MenusBoucle() { return Application()->Boucle(); }

// A popup menu of captions, each click written to the journal; "-" is a line.
struct MenusFixture {
  // With an owner, the menu is freed by that owner, and the test must release it from Menu before
  // that happens. The handlers keep this fixture's address, so it must stay where it was built.
  explicit MenusFixture(std::vector<const char16_t*> ALibelles, TComponent* AOwner = nullptr)
      : Menu(std::make_unique<TPopupMenu>(AOwner)) {
    for (const char16_t* libelle : ALibelles) {
      auto& element = Creer<TMenuItem>(*Menu);
      element.SetCaption(libelle);
      // A separator gets no handler, yet it still takes an index in Element.
      if (!element.IsLine())
        element.OnClick = [this, libelle](TComponent&) { Journal.push_back("clic " + UTF8Encode(libelle)); };
      Menu->Items().Add(element);
    }
  }
  TMenuItem& Element(int AIndex) const { return *Menu->Items().Items(AIndex); }

  std::unique_ptr<TPopupMenu> Menu;
  std::vector<std::string> Journal;
};

// Runs ATache inside the menu's run, once it is shown, as the toolkit's
// input arrives: while the loop waits (a task of the loop would run what
// the menu posts before its own end); a menu left open by a failing test
// closes after a while instead of hanging the program.
class MenusPendant {
public:
  // Build it before calling Popup: the zero-delay shot is merely queued here and fires when the
  // menu's run waits for input. The task must close the menu itself, otherwise Popup returns only
  // when the 10000 guard closes it.
  explicit MenusPendant(std::function<void()> ATache) {
    QTimer::singleShot(0, qApp, std::move(ATache));
    FGarde = MenusBoucle().AjouterMinuterie(10000, [] { FermerMenus(); });
  }
  // Removes the guard, so that it cannot close a menu opened by a later test.
  ~MenusPendant() { MenusBoucle().SupprimerMinuterie(FGarde); }

private:
  TBoucleMessages::IdMinuterie FGarde;
};

TPoint MenusCentre(const TRect& AR) { return TPoint{(AR.Left + AR.Right) / 2, (AR.Top + AR.Bottom) / 2}; }

// Moves to the centre of the entry before pressing, as a real pointer would. The ASSERT leaves
// this function alone, so the calling task goes on after a failure.
void MenusCliquer(int AIndex) {
  const std::vector<TRect> entrees = EntreesMenuOuvert();
  ASSERT_GT(static_cast<int>(entrees.size()), AIndex);
  const TPoint p = MenusCentre(entrees[static_cast<size_t>(AIndex)]);
  SimulerSourisMenu(ActionSouris::Deplacement, p);
  SimulerSourisMenu(ActionSouris::Appui, p);
  SimulerSourisMenu(ActionSouris::Relache, p);
}

// The captions the open menu shows, accelerators and shortcuts as written.
std::vector<std::string> MenusTextes() {
  // Has to be called while the menu is open; with no active popup the list comes back empty. A
  // shortcut follows its caption after a tab, as in "Ordonner\tCtrl+O".
  std::vector<std::string> textes;
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    for (QAction* action : menu->actions())
      if (action->isVisible()) textes.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  return textes;
}

// A shown form with the focus, where the keys go.
struct MenusForme {
  MenusForme() {
    Forme.SetBounds(50, 50, 300, 200);
    Panneau.SetParent(&Forme);
    Panneau.SetBounds(10, 10, 200, 100);
    Forme.Show();
    TraiterEvenements();
  }
  TForm Forme{nullptr};
  // Must stay declared after Forme: members are built in declaration order and the panel is
  // created on that form.
  TPanel& Panneau = Creer<TPanel>(Forme);
};

TEST(MenusEcran, TheChosenCommandRunsAfterPopupReturnsAndBeforeWhatIsPostedLater) {
  MenusForme forme;
  MenusFixture f({u"Ouvrir", u"Copier", u"Fermer"});
  bool ouvertPendant = false;
  MenusPendant pendant([&] {
    ouvertPendant = MenuOuvert();
    MenusCliquer(1);
    // Written right after the simulated release. Standing ahead of "clic Copier" in the journal,
    // it shows that the click itself did not run the command.
    f.Journal.push_back("clic simulé");
  });
  f.Menu->Popup(100, 100);
  f.Journal.push_back("retour");
  EXPECT_TRUE(ouvertPendant);
  EXPECT_FALSE(MenuOuvert());
  EXPECT_EQ(f.Menu->PopupPoint(), (TPoint{100, 100}));
  // Posted once Popup has returned, so the command queued by the click is already ahead of it.
  MenusBoucle().Poster([&] { f.Journal.push_back("message"); });
  TraiterEvenements();
  EXPECT_EQ(f.Journal, (std::vector<std::string>{"clic simulé", "retour", "clic Copier", "message"}));
  EXPECT_NE(f.Menu->Handle(), 0u);

  // Escape closes it and runs nothing.
  f.Journal.clear();
  MenusPendant echap([&] { SimulerTouche(VK_ESCAPE); });
  f.Menu->Popup(100, 100);
  TraiterEvenements();
  EXPECT_FALSE(MenuOuvert());
  EXPECT_TRUE(f.Journal.empty());
}

TEST(MenusEcran, TasksTimersAndCloseAllRunWhileAMenuIsOpen) {
  MenusForme forme;
  MenusFixture f({u"Ouvrir"});
  int taches = 0;
  // Queued before the menu opens, so it can be counted by the time Popup returns only if the
  // menu's run also serves the loop's tasks.
  MenusBoucle().Poster([&] { ++taches; });
  MenusBoucle().AjouterMinuterie(20, [&] {
    ++taches;
    FermerMenus();
  });
  // No MenusPendant here: the 20 timer closes the menu, so Popup returning at all shows that
  // timers run meanwhile. One task and one tick make 2.
  f.Menu->Popup(80, 90);
  EXPECT_EQ(taches, 2);
  EXPECT_FALSE(MenuOuvert());
}

TEST(MenusEcran, WhatOnPopupChangesShowsWithAutomaticAccelerators) {
  MenusForme forme;
  MenusFixture f({u"&Ouvrir", u"Ordonner", u"-", u"Cacher", u"Montrer", u"&&Plus"});
  f.Element(4).SetVisible(false);
  f.Element(1).SetShortCut(static_cast<TShortCut>(scCtrl | 'O'));
  // OnPopup swaps the visibility of items 3 and 4 before the menu is built for display, so
  // "Cacher" is absent and "Montrer" present in the list.
  f.Menu->OnPopup = [&](TComponent&) {
    f.Element(3).SetVisible(false);
    f.Element(4).SetVisible(true);
  };
  std::vector<std::string> montres;
  MenusPendant pendant([&] {
    // The captions have to be copied inside the task, since no popup is active once Popup returns.
    montres = MenusTextes();
    FermerMenus();
  });
  f.Menu->Popup(100, 100);
  // "O" is taken by the first item, so the second gets "r"; "&&" is no
  // accelerator, so "Plus" gets one.
  EXPECT_EQ(montres, (std::vector<std::string>{"&Ouvrir", "O&rdonner\tCtrl+O", "-", "&Montrer", "&&&Plus"}));

  // The same menu opened again without automatic accelerators shows the captions as given: the
  // letters of the first run were not written into the items.
  f.Menu->SetAutoHotkeys(maManual);
  MenusPendant manuel([&] {
    montres = MenusTextes();
    FermerMenus();
  });
  f.Menu->Popup(100, 100);
  EXPECT_EQ(montres, (std::vector<std::string>{"&Ouvrir", "Ordonner\tCtrl+O", "-", "Montrer", "&&Plus"}));
}

TEST(MenusEcran, OwnerDrawnItemsGetTheirStateAndTheMenuMetrics) {
  MenusForme forme;
  MenusFixture f({u"Un", u"Deux", u"Trois"});
  f.Menu->SetOwnerDraw(true);
  f.Element(1).SetEnabled(false);
  std::map<std::string, TOwnerDrawState> etats;
  std::map<std::string, TRect> rects;
  for (int i = 0; i < 3; ++i) {
    f.Element(i).OnMeasureItem = [](TMenuItem&, TCanvas&, int& ALargeur, int& AHauteur) {
      ALargeur = 120;
      AHauteur = 24;
    };
    f.Element(i).OnAdvancedDrawItem = [&](TMenuItem& AElement, TCanvas& ACanvas, const TRect& AR,
                                          TOwnerDrawState AEtat) {
      // Keyed by caption, so a repaint replaces the earlier entry and the last state drawn is the
      // one checked.
      etats[UTF8Encode(AElement.Caption())] = AEtat;
      rects[UTF8Encode(AElement.Caption())] = AR;
      ACanvas.FillRect(AR);
    };
  }
  MenusPendant pendant([&] {
    // Hovering the first entry selects it, then the capture has the menu painted in that state
    // before it closes. The image itself is not used.
    SimulerSourisMenu(ActionSouris::Deplacement, MenusCentre(EntreesMenuOuvert()[0]));
    CaptureMenuOuvert();
    FermerMenus();
  });
  f.Menu->Popup(100, 100);
  // Stops here if an item was not drawn: the [] accesses below would otherwise add empty entries
  // and compare those.
  ASSERT_EQ(etats.size(), 3u);
  EXPECT_TRUE(etats["Un"].Contient(odSelected));
  EXPECT_FALSE(etats["Un"].Contient(odDisabled));
  EXPECT_TRUE(etats["Deux"].Contient(odDisabled));
  EXPECT_TRUE(etats["Deux"].Contient(odGrayed));
  EXPECT_FALSE(etats["Deux"].Contient(odSelected));
  EXPECT_EQ(etats["Trois"], TOwnerDrawState{});
  // The item's measure is its rectangle's height; the width is the widest.
  EXPECT_EQ(rects["Un"].Height(), 24);
  EXPECT_GE(rects["Trois"].Width(), 120);
  // The entries stack without a gap, the top of one being the bottom of the one before.
  EXPECT_EQ(rects["Deux"].Top, rects["Un"].Bottom);

  const TMetriquesElementMenu a96 = MetriquesElementMenu(96);
  const TMetriquesElementMenu a144 = MetriquesElementMenu(144);
  EXPECT_GT(a96.cxLeft, 0);
  // Margins grow with the resolution, 144 / 96 = 3 / 2.
  EXPECT_EQ(a144.cxLeft, a96.cxLeft * 3 / 2);
  EXPECT_EQ(a144.cxRight, a96.cxRight * 3 / 2);
  EXPECT_EQ(a144.cyTop, a96.cyTop * 3 / 2);
  EXPECT_EQ(a144.cyBottom, a96.cyBottom * 3 / 2);
  EXPECT_EQ(a96.CoteCoche, 15);
  // 15 * 3 / 2 is 22.5, and the half is dropped.
  EXPECT_EQ(a144.CoteCoche, 22);
}

// The item draws its content; the menu adds a sub-menu's arrow after it.
TEST(MenusEcran, AnOwnerDrawnItemWithASubMenuShowsItsArrow) {
  MenusForme forme;
  MenusFixture f({u"Ouvrir", u"Récents"});
  f.Menu->SetOwnerDraw(true);
  auto& sous = Creer<TMenuItem>(*f.Menu);
  sous.SetCaption(u"planning.csv");
  // Giving the second item a child is what turns it into a sub-menu entry.
  f.Element(1).Add(sous);
  std::map<std::string, TRect> rects;
  for (int i = 0; i < 2; ++i)
    f.Element(i).OnAdvancedDrawItem = [&](TMenuItem& AElement, TCanvas& ACanvas, const TRect& AR, TOwnerDrawState) {
      rects[UTF8Encode(AElement.Caption())] = AR;
      ACanvas.FillRect(AR);
    };
  std::unique_ptr<TBitmap> image;
  MenusPendant pendant([&] {
    image = CaptureMenuOuvert();
    FermerMenus();
  });
  f.Menu->Popup(100, 100);
  ASSERT_TRUE(image);
  ASSERT_EQ(rects.size(), 2u);
  // Counts the pixels of the text colour in a strip at the right edge of an entry, as wide as the
  // check mark side, 15 at 96. The handlers just fill the background, so such pixels come from the
  // menu. clWindowText is a system colour and needs ColorToRGB before it can be compared with a
  // pixel.
  const auto encre = [&](const TRect& AR) {
    int points = 0;
    const int cote = MetriquesElementMenu(96).CoteCoche;
    for (int y = AR.Top; y < AR.Bottom; ++y)
      for (int x = AR.Right - cote; x < AR.Right; ++x)
        if (image->Canvas().Pixels(x, y) == ColorToRGB(clWindowText)) ++points;
    return points;
  };
  EXPECT_GT(encre(rects["Récents"]), 6);
  // The entry without a sub-menu is the control case: the same strip must hold no such pixel.
  EXPECT_EQ(encre(rects["Ouvrir"]), 0);
}

TEST(MenusEcran, AControlShowsItsPopupMenuAtTheClickUnlessOnContextPopupHandledIt) {
  MenusForme forme;
  MenusFixture f({u"Ouvrir"});
  forme.Panneau.SetPopupMenu(f.Menu.get());
  int ouvertures = 0;
  f.Menu->OnPopup = [&](TComponent&) { ++ouvertures; };
  std::vector<TFenetrePremierNiveau> fenetres;
  MenusPendant pendant([&] {
    fenetres = FenetresPremierNiveau();
    FermerMenus();
  });
  // The right click opens the menu and stays in its run until the pending task closes it, so the
  // checks below see the finished state.
  SimulerClic(forme.Panneau, TPoint{30, 40}, mbRight);
  EXPECT_EQ(ouvertures, 1);
  // The click is given in the panel's coordinates and PopupPoint is in screen coordinates.
  EXPECT_EQ(f.Menu->PopupPoint(), forme.Panneau.ClientToScreen(TPoint{30, 40}));
  EXPECT_EQ(f.Menu->PopupComponent(), &forme.Panneau);
  bool menuListe = false;
  // "#32768" is the class name Windows gives menu windows; the open menu has to be listed under
  // it.
  for (const TFenetrePremierNiveau& fenetre : fenetres) menuListe = menuListe || fenetre.Genre == u"#32768";
  EXPECT_TRUE(menuListe);

  // Two ways to prevent the opening, tried one at a time: a handler that sets ATraite, then, with
  // the handler removed, AutoPopup off. The count stays at 1.
  forme.Panneau.OnContextPopup = [](TComponent&, TPoint, bool& ATraite) { ATraite = true; };
  SimulerClic(forme.Panneau, TPoint{30, 40}, mbRight);
  forme.Panneau.OnContextPopup = nullptr;
  f.Menu->SetAutoPopup(false);
  SimulerClic(forme.Panneau, TPoint{30, 40}, mbRight);
  EXPECT_EQ(ouvertures, 1);

  // A menu freed leaves the control without one.
  f.Menu.reset();
  EXPECT_EQ(forme.Panneau.PopupMenu(), nullptr);
  // One more click after the menu is gone, to go through the path with no menu attached.
  SimulerClic(forme.Panneau, TPoint{30, 40}, mbRight);
}

// An edit shows its own menu in place of the toolkit's editing menu.
TEST(MenusEcran, AnEditShowsItsPopupMenuInPlaceOfTheToolkitsOne) {
  MenusForme forme;
  TEdit& edit = Creer<TEdit>(forme.Forme);
  edit.SetParent(&forme.Forme);
  edit.SetBounds(10, 120, 150, 24);
  MenusFixture f({u"Rechercher", u"Remplacer"});
  edit.SetPopupMenu(f.Menu.get());
  std::vector<String> textes;
  MenusPendant pendant([&] {
    textes = TextesMenuOuvert();
    FermerMenus();
  });
  SimulerClic(edit, TPoint{30, 10}, mbRight);
  // "R" goes to the first caption, so the second takes its next letter, "e".
  EXPECT_EQ(textes, (std::vector<String>{u"&Rechercher", u"R&emplacer"}));
  EXPECT_EQ(f.Menu->PopupPoint(), edit.ClientToScreen(TPoint{30, 10}));
  EXPECT_EQ(f.Menu->PopupComponent(), &edit);
}

TEST(MenusEcran, AControlFreedWhileItsMenuIsOpenRunsNoHandler) {
  // Run once with the control simply freed and once with a command already chosen, which must then
  // be dropped from the queue.
  for (const bool avecClic : {false, true}) {
    MenusForme forme;
    auto* panneau = &Creer<TPanel>(forme.Forme);
    panneau->SetParent(&forme.Forme);
    panneau->SetBounds(10, 120, 100, 40);
    TraiterEvenements();
    MenusFixture f({u"Ouvrir", u"Fermer"}, panneau);
    // After the release f.Menu is null, so f.Element cannot be used; the journal stays in the
    // fixture and outlives the menu.
    TPopupMenu* menu = f.Menu.release();  // the control frees it
    panneau->SetPopupMenu(menu);
    // Frees the panel, and with it the menu that is open at that moment. No FermerMenus is needed:
    // the menu has to close by itself.
    MenusPendant pendant([&] {
      if (avecClic) MenusCliquer(1);
      Liberer(panneau);
    });
    // The press opens the menu; the control is gone before its release,
    // which the form gets.
    SimulerSouris(*panneau, ActionSouris::Appui, mbRight, TPoint{10, 10});
    // Sent to the form because panneau no longer points to a live control.
    SimulerSouris(forme.Forme, ActionSouris::Relache, mbRight, TPoint{5, 5});
    TraiterEvenements();
    EXPECT_FALSE(MenuOuvert());
    EXPECT_TRUE(f.Journal.empty()) << avecClic;
  }
}

TEST(MenusEcran, AnItemFreedWhileItsMenuIsOpenIsNeverCalled) {
  MenusForme forme;
  MenusFixture f({u"Ouvrir", u"Fermer"});
  MenusPendant pendant([&] {
    // The click queues the command, then the item is deleted before the loop can reach it; the
    // queued call has to notice that the item is gone.
    MenusCliquer(1);
    delete &f.Element(1);
  });
  f.Menu->Popup(100, 100);
  TraiterEvenements();
  EXPECT_TRUE(f.Journal.empty());
}

// --- Image lists ---

std::unique_ptr<TBitmap> MenusBitmap(int ALargeur, int AHauteur, TColor AFond) {
  // Returns a bitmap filled with one colour. Its brush keeps that colour, so callers set another
  // one before drawing a shape.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(ALargeur, AHauteur);
  bitmap->Canvas().Brush().SetColor(AFond);
  bitmap->Canvas().FillRect(Rect(0, 0, ALargeur, AHauteur));
  return bitmap;
}

TEST(ImageListe, MaskedImagesAreCutDrawnTransparentAndGreyedWhenDisabled) {
  TImageList liste(nullptr);
  liste.SetWidth(8);
  liste.SetHeight(8);
  // Two images side by side on magenta, a red square in the first, a blue one in the second.
  auto source = MenusBitmap(16, 8, clFuchsia);
  source->Canvas().Brush().SetColor(clRed);
  // Right and bottom are excluded, so the square covers 2 to 5 both ways and leaves a border of 2
  // in the background colour.
  source->Canvas().FillRect(Rect(2, 2, 6, 6));
  source->Canvas().Brush().SetColor(clBlue);
  source->Canvas().FillRect(Rect(10, 2, 14, 6));
  // A 16 wide source is cut into two images of 8, and the result is the index of the first.
  // clDefault names no colour here; the magenta background is what turns transparent.
  EXPECT_EQ(liste.AddMasked(*source, clDefault), 0);
  ASSERT_EQ(liste.Count(), 2);

  auto cible = MenusBitmap(20, 10, clWhite);
  liste.Draw(cible->Canvas(), 0, 0, 0);
  liste.Draw(cible->Canvas(), 10, 0, 1, false);
  liste.Draw(cible->Canvas(), 0, 0, 7);  // outside the list: nothing
  EXPECT_EQ(cible->Canvas().Pixels(3, 3), clRed);
  EXPECT_EQ(cible->Canvas().Pixels(0, 0), clWhite);  // the mask colour is left out
  // The second image is drawn at x 10, so 13 is its column 3, inside the blue square. Equal red,
  // green and blue mean grey, and above 128 a light one.
  const TColor grise = cible->Canvas().Pixels(13, 3);
  EXPECT_EQ(GetRValue(grise), GetGValue(grise));
  EXPECT_EQ(GetGValue(grise), GetBValue(grise));
  EXPECT_GT(GetRValue(grise), 128);
  EXPECT_EQ(cible->Canvas().Pixels(11, 1), clWhite);

  // A mask: its white pixels are transparent.
  auto masque = MenusBitmap(8, 8, clBlack);
  // The upper half of the mask, rows 0 to 3, is white: row 1 shows the target through and row 6
  // shows the green.
  masque->Canvas().Brush().SetColor(clWhite);
  masque->Canvas().FillRect(Rect(0, 0, 8, 4));
  auto vert = MenusBitmap(8, 8, clGreen);
  EXPECT_EQ(liste.Add(*vert, masque.get()), 2);
  auto autre = MenusBitmap(8, 8, clWhite);
  liste.Draw(autre->Canvas(), 0, 0, 2);
  EXPECT_EQ(autre->Canvas().Pixels(3, 1), clWhite);
  EXPECT_EQ(autre->Canvas().Pixels(3, 6), clGreen);
  // No mask: a transparent bitmap leaves its transparent colour out, an opaque one nothing.
  auto cle = MenusBitmap(8, 8, clFuchsia);
  cle->Canvas().Brush().SetColor(clNavy);
  cle->Canvas().FillRect(Rect(2, 2, 6, 6));
  cle->SetTransparent(true);
  EXPECT_EQ(liste.Add(*cle, nullptr), 3);
  // The same bitmap is added twice, with the flag on then off, so images 3 and 4 differ just in
  // their background. At (0, 7) the white target shows through; at (8, 7), the same corner of
  // image 4, the magenta is drawn.
  cle->SetTransparent(false);
  EXPECT_EQ(liste.Add(*cle, nullptr), 4);
  auto fond = MenusBitmap(16, 8, clWhite);
  liste.Draw(fond->Canvas(), 0, 0, 3);
  liste.Draw(fond->Canvas(), 8, 0, 4);
  EXPECT_EQ(fond->Canvas().Pixels(0, 7), clWhite);
  EXPECT_EQ(fond->Canvas().Pixels(3, 3), clNavy);
  EXPECT_EQ(fond->Canvas().Pixels(8, 7), clFuchsia);

  TImageList copie(nullptr);
  // The copy holds its own images, 2 + 1 + 1 + 1 = 5, and keeps them when the source is cleared.
  copie.Assign(liste);
  EXPECT_EQ(copie.Count(), 5);
  EXPECT_EQ(copie.Width(), 8);
  liste.Clear();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(copie.Count(), 5);
  // Changing the image size empties the list, so a size has to be set before images are added.
  copie.SetWidth(16);
  EXPECT_EQ(copie.Count(), 0);
}

}  // namespace
}  // namespace orv
