/*
 * Exercises page controls and splitters on real forms, driven by simulated mouse events. The page
 * control tests check that tabs, pages and the active page stay in step through clicks, changes by
 * code and removals, and compare captures with a stored picture. The splitter tests press, move
 * and release in turn, and look at the neighbouring control between the steps, since the resize
 * style decides whether it changes during the drag or at its end. Simulated time is moved forward
 * before clicks and drags so that two presses don't make a double click.
 */
#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QTabBar>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/Splitter.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// "Arial" 8, which the pinned fonts resolve to Liberation Sans.
void PoliceOnglets(TFont& AFont) {
  AFont.SetName(u"Arial");
  AFont.SetSize(8);
  AFont.SetColor(clBlack);
}

// A form with a page control of three pages ("Général", "Droits", "Journal")
// over its client area.
struct FormeOnglets {
  explicit FormeOnglets(int ATabHeight) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 260, 140);
    Forme->SetColor(clBtnFace);
    Classeur = &Creer<TPageControl>(*Forme);
    Classeur->SetParent(Forme.get());
    PoliceOnglets(Classeur->Font());
    // Leaves 8 pixels on every side of the 260 x 140 form.
    Classeur->SetBounds(8, 8, 244, 124);
    Classeur->SetTabHeight(ATabHeight);
    for (const char16_t* titre : {u"Général", u"&Droits", u"Journal"}) {
      auto& page = Creer<TTabSheet>(*Forme);
      page.SetPageControl(Classeur);
      page.SetCaption(titre);
      auto& libelle = Creer<TLabel>(*Forme);
      libelle.SetParent(&page);
      libelle.SetBounds(6, 6, 0, 0);
      libelle.SetCaption(String(u"Page ") + titre);
    }
    // Shown and its events handled before a test reads anything, so that the tabs and pages have
    // their final places.
    Forme->Show();
    TraiterEvenements();
  }
  // The reference is not checked: the page control's widget must have a tab bar among its
  // children.
  QTabBar& Barre() const { return *WidgetQt(*Classeur).findChild<QTabBar*>(); }
  // The centre of a tab, in the page control's client coordinates.
  TPoint CentreOnglet(int AOnglet) const {
    // The rectangle is in the tab bar's coordinates. They serve as the page control's as long as
    // the bar lies at its top left corner.
    const QPoint c = Barre().tabRect(AOnglet).center();
    return TPoint{c.x(), c.y()};
  }
  std::unique_ptr<TForm> Forme;
  TPageControl* Classeur = nullptr;
};

TEST(TPageControl, TabsTakeTheirHeightAndThePagesTheAreaBelowThemInsideTheFrame) {
  FormeOnglets f(20);
  ASSERT_EQ(f.Classeur->PageCount(), 3);
  ASSERT_EQ(f.Barre().count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Barre().tabRect(i).height(), 20) << i;
  EXPECT_EQ(f.Classeur->ActivePage(), f.Classeur->Pages(0));
  // A frame of 2 pixels surrounds the page and the tabs take 20 at the top, which leaves a page of
  // 240 x 100.
  EXPECT_EQ(f.Classeur->Pages(0)->BoundsRect(), Rect(2, 22, 244 - 2, 124 - 2));
  EXPECT_TRUE(f.Classeur->Pages(0)->Visible());
  EXPECT_FALSE(f.Classeur->Pages(1)->Visible());
  EXPECT_THROW(f.Classeur->Pages(3), EListError);

  // 0: the style's own height, which the pages follow.
  f.Classeur->SetTabHeight(0);
  const int naturelle = f.Barre().tabRect(0).height();
  EXPECT_GT(naturelle, 0);
  EXPECT_EQ(f.Classeur->Pages(0)->Top(), naturelle + 2);
  f.Classeur->SetTabHeight(30);
  EXPECT_EQ(f.Barre().tabRect(1).height(), 30);
  // The 30 of the tabs and the 2 of the frame: the pages move as soon as the height is set.
  EXPECT_EQ(f.Classeur->Pages(0)->Top(), 32);
}

TEST(TPageControl, ClickingATabAsksOnChangingThenShowsItsPageAndRaisesOnChange) {
  FormeOnglets f(20);
  std::vector<std::string> evenements;
  // Captured by reference, so changing it later changes the answer of the handler already
  // installed.
  bool permis = false;
  f.Classeur->OnChanging = [&](TComponent&, bool& AAllow) {
    // OnChanging runs before the change, so TabIndex is still that of the page being left; in
    // OnChange it is the new one.
    evenements.push_back("changing:" + std::to_string(f.Classeur->TabIndex()));
    AAllow = permis;
  };
  f.Classeur->OnChange = [&](TComponent&) { evenements.push_back("change:" + std::to_string(f.Classeur->TabIndex())); };

  // Refused: the first page stays, its tab too. (Clicks of the tests before
  // must not make double clicks with it.)
  AvancerTemps(1000);
  SimulerClic(*f.Classeur, f.CentreOnglet(1));
  EXPECT_EQ(evenements, (std::vector<std::string>{"changing:0"}));
  EXPECT_EQ(f.Classeur->ActivePage(), f.Classeur->Pages(0));
  // Checked apart from ActivePage, because the tab bar has a current tab of its own that must
  // agree after a refusal.
  EXPECT_EQ(f.Barre().currentIndex(), 0);
  EXPECT_TRUE(f.Classeur->Pages(0)->Visible());

  permis = true;
  evenements.clear();
  // Apart enough not to make a double click.
  AvancerTemps(1000);
  SimulerClic(*f.Classeur, f.CentreOnglet(1));
  EXPECT_EQ(evenements, (std::vector<std::string>{"changing:0", "change:1"}));
  EXPECT_EQ(f.Classeur->ActivePage(), f.Classeur->Pages(1));
  EXPECT_TRUE(f.Classeur->Pages(1)->Visible());
  EXPECT_FALSE(f.Classeur->Pages(0)->Visible());

  // By code: no event.
  evenements.clear();
  // The handlers are still installed and would record any call, so the empty list below means that
  // setting the page or the index by code raised neither event.
  f.Classeur->SetActivePage(f.Classeur->Pages(2));
  f.Classeur->SetTabIndex(0);
  EXPECT_EQ(f.Classeur->ActivePage(), f.Classeur->Pages(0));
  EXPECT_TRUE(evenements.empty());
}

TEST(TPageControl, HiddenTabsAndRemovedPagesKeepTabsAndPagesInStep) {
  FormeOnglets f(20);
  TTabSheet* droits = f.Classeur->Pages(1);
  TTabSheet* journal = f.Classeur->Pages(2);
  droits->SetTabVisible(false);
  EXPECT_EQ(f.Barre().count(), 2);
  EXPECT_EQ(f.Barre().tabText(1), QStringLiteral("Journal"));
  // TabIndex counts the tabs that show and is -1 for a page without one, while PageIndex counts
  // all pages. "Journal" thus moves up to tab 1 and "Droits" remains page 1.
  EXPECT_EQ(journal->TabIndex(), 1);
  EXPECT_EQ(droits->TabIndex(), -1);
  EXPECT_EQ(droits->PageIndex(), 1);
  // A click on the second tab shows the page behind it, not the hidden one.
  AvancerTemps(1000);
  SimulerClic(*f.Classeur, f.CentreOnglet(1));
  EXPECT_EQ(f.Classeur->ActivePage(), journal);
  // A page without a tab can still be shown by code.
  f.Classeur->SetActivePage(droits);
  // The active page has no tab, so there is no index to give.
  EXPECT_EQ(f.Classeur->TabIndex(), -1);
  EXPECT_TRUE(droits->Visible());

  // The active page gone, the next one with a tab shows.
  Liberer(droits);
  // A page that is freed leaves its page control by itself. The pointer droits must not be used
  // from here on.
  EXPECT_EQ(f.Classeur->PageCount(), 2);
  EXPECT_EQ(f.Classeur->ActivePage(), journal);
  EXPECT_TRUE(journal->Visible());
  // Taken out of the page control but not destroyed: the test still holds the page and frees it at
  // the end.
  journal->SetPageControl(nullptr);
  // No page follows the one removed, so the one left before it becomes active.
  EXPECT_EQ(f.Classeur->ActivePage(), f.Classeur->Pages(0));
  EXPECT_EQ(f.Barre().count(), 1);
  Liberer(journal);
}

TEST(TPageControl, TwentyPixelTabsMatchTheReference) {
  // The pictures depend on the fonts found on the machine. An empty string means that they are the
  // expected ones; otherwise its text is the message of the failure.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeOnglets f(20);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "onglets-20"));
  // One glyph less is another picture (not while the references are rewritten).
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Classeur->Pages(2)->SetCaption(u"Journa");
  TraiterEvenements();
  // The same picture as above must now be refused, which shows that the comparison can tell one
  // letter.
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "onglets-20"));
}

// Waits (bounded) for a form shown under Xvfb to be exposed on the screen and active.
void AttendreExpositionOnglets(const TForm& AForme) {
  // A failed ASSERT returns from this function alone, so the test that called it goes on.
  ASSERT_TRUE(AttendreFenetreActive(AForme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
}

TEST(TPageControlSousXvfb, TheScreenShowsTwentyPixelTabsAsTheReference) {
  // On another platform plugin the capture would say nothing about an X screen.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeOnglets f(20);
  AttendreExpositionOnglets(*f.Forme);
  // Uses the same reference as the test above, so both ways of showing the form must give the same
  // picture.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "onglets-20"));
}

// A form of 400 x 200 with a 100-wide panel aligned left, a splitter aligned
// left after it and a panel filling the rest.
struct FormeSeparateur {
  FormeSeparateur() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 400, 200);
    Gauche = &Creer<TPanel>(*Forme);
    Gauche->SetParent(Forme.get());
    Gauche->SetBounds(0, 0, 100, 200);
    Gauche->SetAlign(alLeft);
    Separateur = &Creer<TSplitter>(*Forme);
    Separateur->SetParent(Forme.get());
    // Controls with the same alignment are placed in the order of their positions: at 150 the
    // splitter comes after the panel, which ends at 100. The layout then pulls it against the
    // panel.
    Separateur->SetLeft(150);
    Separateur->SetAlign(alLeft);
    auto& reste = Creer<TPanel>(*Forme);
    reste.SetParent(Forme.get());
    reste.SetAlign(alClient);
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  TPanel* Gauche = nullptr;
  TSplitter* Separateur = nullptr;
};

TEST(TSplitter, ItsCursorFollowsItsAlignment) {
  FormeSeparateur f;
  EXPECT_EQ(f.Separateur->Cursor(), crHSplit);
  // Moved from 150 to the right side of the panel by its alignment.
  EXPECT_EQ(f.Separateur->Left(), 100);
  EXPECT_EQ(f.Separateur->Width(), 3);
  f.Separateur->SetAlign(alTop);
  EXPECT_EQ(f.Separateur->Cursor(), crVSplit);
  // The cursor depends on the direction of the drag: crHSplit for left and right, crVSplit for top
  // and bottom.
  f.Separateur->SetAlign(alRight);
  EXPECT_EQ(f.Separateur->Cursor(), crHSplit);
  // A cursor of the user's choice stays.
  f.Separateur->SetCursor(crHandPoint);
  f.Separateur->SetAlign(alBottom);
  EXPECT_EQ(f.Separateur->Cursor(), crHandPoint);
}

// Whether a window that belongs to no control shows at ABords in the form.
bool LigneSeparateur(TForm& AForme, const QRect& ABords) {
  // Widgets of controls are TWidgetControle, so a visible child of another class is taken for the
  // drag line. ABords is in the form's coordinates, like the geometry of its direct children.
  for (QWidget* w : WidgetQt(AForme).findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!dynamic_cast<TWidgetControle*>(w) && w->isVisible() && w->geometry() == ABords) return true;
  return false;
}

TEST(TSplitter, DraggedItResizesTheControlBeforeItLiveOrOnReleaseWithinMinSize) {
  struct Cas {
    TResizeStyle Style;
    int PendantGlissement;
  };
  // The second value is the panel's width in the middle of the drag: rsUpdate resizes at each
  // move, the others wait for the release.
  for (const Cas& c : {Cas{rsUpdate, 130}, Cas{rsLine, 100}, Cas{rsNone, 100}}) {
    SCOPED_TRACE(c.Style);
    FormeSeparateur f;
    f.Separateur->SetResizeStyle(c.Style);
    int deplacements = 0;
    f.Separateur->OnMoved = [&](TComponent&) { ++deplacements; };
    AvancerTemps(1000);
    SimulerSouris(*f.Separateur, ActionSouris::Appui, mbLeft, TPoint{1, 50});
    // From 1 to 31 is a move of 30, which takes the panel from 100 to 130.
    SimulerSouris(*f.Separateur, ActionSouris::Deplacement, mbLeft, TPoint{31, 50});
    EXPECT_EQ(f.Gauche->Width(), c.PendantGlissement);
    EXPECT_EQ(f.Separateur->Left(), c.PendantGlissement);
    EXPECT_EQ(deplacements, c.Style == rsUpdate ? 1 : 0);
    // With rsLine, a line shows where the splitter will go, and only then.
    const QRect cible = WidgetQt(*f.Separateur).geometry().translated(c.Style == rsUpdate ? 0 : 30, 0);
    // With rsUpdate the splitter is already at its target, so its own bounds are searched;
    // otherwise the target is 30 pixels to its right.
    EXPECT_EQ(LigneSeparateur(*f.Forme, cible), c.Style == rsLine);
    SimulerSouris(*f.Separateur, ActionSouris::Relache, mbLeft, TPoint{31, 50});
    EXPECT_EQ(f.Gauche->Width(), 130);
    // OnMoved comes once per drag here: with rsUpdate it came during the move, and the release
    // adds none.
    EXPECT_EQ(deplacements, 1);
    EXPECT_FALSE(LigneSeparateur(*f.Forme, cible));
  }

  // Dragged far left, the panel keeps MinSize.
  FormeSeparateur f;
  f.Separateur->SetResizeStyle(rsUpdate);
  f.Separateur->SetMinSize(40);
  AvancerTemps(1000);
  SimulerSouris(*f.Separateur, ActionSouris::Appui, mbLeft, TPoint{1, 50});
  SimulerSouris(*f.Separateur, ActionSouris::Deplacement, mbLeft, TPoint{-200, 50});
  SimulerSouris(*f.Separateur, ActionSouris::Relache, mbLeft, TPoint{-200, 50});
  // The move asks for a width below zero; the limit holds it at MinSize.
  EXPECT_EQ(f.Gauche->Width(), 40);
  // Far right, it leaves MinSize to the rest of the form.
  AvancerTemps(1000);
  SimulerSouris(*f.Separateur, ActionSouris::Appui, mbLeft, TPoint{1, 50});
  SimulerSouris(*f.Separateur, ActionSouris::Deplacement, mbLeft, TPoint{900, 50});
  SimulerSouris(*f.Separateur, ActionSouris::Relache, mbLeft, TPoint{900, 50});
  // The splitter's own 3 pixels and the 40 of MinSize stay free: with a client width of 400, the
  // panel stops at 357.
  EXPECT_EQ(f.Gauche->Width(), f.Forme->ClientWidth() - 3 - 40);
}

TEST(TSplitter, InAScrolledBoxItsLineShowsBesideIt) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 400, 300);
  auto& boite = Creer<TScrollBox>(forme);
  boite.SetParent(&forme);
  boite.SetBounds(0, 0, 300, 200);
  auto& gauche = Creer<TPanel>(forme);
  gauche.SetParent(&boite);
  gauche.SetBounds(0, 0, 100, 100);
  gauche.SetAlign(alLeft);
  auto& separateur = Creer<TSplitter>(forme);
  separateur.SetParent(&boite);
  separateur.SetLeft(150);
  separateur.SetAlign(alLeft);
  separateur.SetResizeStyle(rsLine);
  auto& loin = Creer<TPanel>(forme);
  loin.SetParent(&boite);
  // Reaches down to 450 in a box of 200, which gives the box something to scroll.
  loin.SetBounds(150, 400, 50, 50);
  boite.VertScrollBar().SetPosition(60);
  forme.Show();
  TraiterEvenements();
  ASSERT_EQ(boite.VertScrollBar().Position(), 60);
  // Scrolling moves the children up, so the splitter now starts above the visible part of the box.
  ASSERT_EQ(separateur.Top(), -60);

  AvancerTemps(1000);
  // At -60, the splitter's row 100 is row 40 of the box, within its visible part.
  SimulerSouris(separateur, ActionSouris::Appui, mbLeft, TPoint{1, 100});
  SimulerSouris(separateur, ActionSouris::Deplacement, mbLeft, TPoint{31, 100});
  const QWidget& w = WidgetQt(separateur);
  // Compared in screen coordinates, because the line may have another parent than the splitter,
  // whose coordinates differ by the scrolling. For the same reason the search below goes through
  // all descendants.
  const QRect ecran(w.mapToGlobal(QPoint(30, 0)), w.size());
  bool ligne = false;
  for (QWidget* autre : WidgetQt(forme).findChildren<QWidget*>())
    if (!dynamic_cast<TWidgetControle*>(autre) && autre->isVisible() &&
        QRect(autre->mapToGlobal(QPoint(0, 0)), autre->size()) == ecran)
      ligne = true;
  // The search had to come before the release, while the line is still there.
  EXPECT_TRUE(ligne);
  SimulerSouris(separateur, ActionSouris::Relache, mbLeft, TPoint{31, 100});
  EXPECT_EQ(gauche.Width(), 130);
}

TEST(TSplitter, ARightOrBottomSplitterGrowsItsControlTowardsItself) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 400, 200);
  auto& bas = Creer<TPanel>(forme);
  bas.SetParent(&forme);
  bas.SetHeight(60);
  bas.SetAlign(alBottom);
  auto& separateur = Creer<TSplitter>(forme);
  separateur.SetParent(&forme);
  separateur.SetAlign(alBottom);
  // Placed above the panel, whose top is near 140, so that the alignment puts the splitter on its
  // upper side.
  separateur.SetBounds(0, 100, 400, 3);
  separateur.SetResizeStyle(rsUpdate);
  forme.Show();
  TraiterEvenements();
  const int basBas = bas.Top() + bas.Height();
  EXPECT_EQ(separateur.Cursor(), crVSplit);
  EXPECT_EQ(separateur.Top() + separateur.Height(), bas.Top());
  AvancerTemps(1000);
  SimulerSouris(separateur, ActionSouris::Appui, mbLeft, TPoint{50, 1});
  // From 1 to -19 is 20 pixels up, so the panel grows from 60 to 80.
  SimulerSouris(separateur, ActionSouris::Deplacement, mbLeft, TPoint{50, -19});
  SimulerSouris(separateur, ActionSouris::Relache, mbLeft, TPoint{50, -19});
  EXPECT_EQ(bas.Height(), 80);
  // The panel grows by its top side: its bottom stays in place and the splitter still touches it.
  EXPECT_EQ(bas.Top() + bas.Height(), basBas);
  EXPECT_EQ(separateur.Top() + separateur.Height(), bas.Top());
}

}  // namespace
}  // namespace orv
