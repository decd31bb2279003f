/*
 * Drives scrolling controls through their real Qt windows and checks what the user would see.
 * FormeDefilante shows a form holding one control; a test then fills it with children, sets ranges
 * or positions by code, or simulates wheel, mouse and keys. Results are read back at three levels:
 * the bar's Range and Position, the children's bounds, and the geometry of the Qt widgets. The two
 * probe classes share a convention: their Journal receives user moves through DefilementNotifie,
 * so an empty Journal shows that a change made by code stayed silent.
 */
#include <gtest/gtest.h>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// The switch has no default, so a compiler can warn when a scroll code is added without a label.
// The "?" is reached just for a value outside the enumerators listed.
const char* NomCodeDefilement(TScrollCode ACode) {
  switch (ACode) {
    case scLineUp: return "ligne-";
    case scLineDown: return "ligne+";
    case scPageUp: return "page-";
    case scPageDown: return "page+";
    case scPosition: return "position";
    case scTrack: return "suivi";
    case scTop: return "début";
    case scBottom: return "fin";
    case scEndScroll: return "fini";
  }
  return "?";
}

// A scrolling control that writes down every move the user makes (kind,
// code, position proposed) and the keys it hears.
class DefilementSonde : public TScrollingWinControl {
public:
  using TScrollingWinControl::TScrollingWinControl;
  std::vector<std::string> Journal;

protected:
  // Neither calls the base class nor alters APosition, so the move goes on with the position
  // proposed. That position is written before the control limits it to the range, which is why an
  // entry can show a larger number than the position finally reached.
  void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    Journal.push_back(std::string(AKind == sbVertical ? "V " : "H ") + NomCodeDefilement(ACode) + " " +
                      std::to_string(APosition));
  }
  void KeyDown(Word& AKey, TShiftState) override { Journal.push_back("touche " + std::to_string(AKey)); }
};

// A scroll box that writes down the user's moves.
class DefilementBoiteSonde : public TScrollBox {
public:
  using TScrollBox::TScrollBox;
  std::vector<std::string> Journal;

protected:
  void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    Journal.push_back(std::string(AKind == sbVertical ? "V " : "H ") + NomCodeDefilement(ACode) + " " +
                      std::to_string(APosition));
  }
};

// Searches direct children only, so the bar of a scrolling control nested inside AControle is not
// taken for its own. A missing bar throws instead of yielding null, which lets callers use the
// reference unchecked.
QScrollBar& BarreQt(const TControl& AControle, Qt::Orientation AOrientation) {
  for (QScrollBar* barre : WidgetQt(AControle).findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (barre->orientation() == AOrientation) return *barre;
  throw std::logic_error("pas de barre");
}

// A part of the toolkit's bar (thumb, arrow) in the control's window.
TPoint PointDeBarre(const TControl& AControle, Qt::Orientation AOrientation, QStyle::SubControl APartie) {
  QScrollBar& barre = BarreQt(AControle, AOrientation);
  // The option is filled by hand because QScrollBar::initStyleOption is protected. Range, steps
  // and slider position must match the bar, since the style computes the thumb's rectangle from
  // them.
  QStyleOptionSlider option;
  option.initFrom(&barre);
  option.orientation = barre.orientation();
  option.minimum = barre.minimum();
  option.maximum = barre.maximum();
  option.sliderPosition = barre.sliderPosition();
  option.sliderValue = barre.value();
  option.singleStep = barre.singleStep();
  option.pageStep = barre.pageStep();
  option.upsideDown = barre.invertedAppearance();
  // Qt styles read the orientation from this state flag as well as from option.orientation, so a
  // horizontal bar needs both.
  if (barre.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  const QRect partie = barre.style()->subControlRect(QStyle::CC_ScrollBar, &option, APartie, &barre);
  // The bar is a direct child of the control's widget, so mapping to its parent gives coordinates
  // in the control's window, where the simulated mouse is aimed.
  const QPoint centre = barre.mapToParent(partie.center());
  return TPoint{centre.x(), centre.y()};
}

// A shown form with a scrolling control of 200 x 200 at its top-left corner.
template <typename T>
struct FormeDefilante {
  // The control gets its owner, parent and bounds before Show, and the events are processed last,
  // so a test starts with windows that already exist and are laid out.
  FormeDefilante() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 260, 260);
    Controle = new T(Forme.get());
    Controle->SetParent(Forme.get());
    Controle->SetBounds(0, 0, 200, 200);
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  // Raw pointer: the control is created with the form as its owner and is not deleted here, so it
  // must not be used once Forme is gone.
  T* Controle = nullptr;
};

TEST(TScrollBox, ABarShowsOnlyWhenTheContentExceedsTheClientAreaAndTheWheelMovesByTheIncrement) {
  FormeDefilante<DefilementBoiteSonde> f;
  DefilementBoiteSonde& boite = *f.Controle;
  ASSERT_EQ(boite.ClientRect(), Rect(0, 0, 196, 196));  // inside its sunken edge
  auto& contenu = Creer<TGraphicControl>(boite);
  contenu.SetParent(&boite);
  // Exactly as tall as the client area, 200 less 2 pixels of edge at top and bottom, so 196 must
  // still count as fitting.
  contenu.SetBounds(0, 0, 100, 196);
  EXPECT_FALSE(boite.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(boite.ClientWidth(), 196);

  // One pixel too many is enough for the vertical bar. It takes its thickness from the client
  // width, but the child is 100 wide and still fits, so no horizontal bar follows.
  contenu.SetHeight(197);
  EXPECT_TRUE(boite.VertScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(boite.HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(boite.VertScrollBar().Range(), 197);
  EXPECT_EQ(boite.ClientWidth(), 196 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_TRUE(BarreQt(boite, Qt::Vertical).isVisible());

  // Without UseWheelForScrolling the wheel scrolls nothing.
  SimulerMolette(boite, -120, TPoint{50, 50});
  EXPECT_EQ(boite.VertScrollBar().Position(), 0);
  boite.SetUseWheelForScrolling(true);
  boite.VertScrollBar().SetIncrement(5);
  SimulerMolette(boite, -120, TPoint{50, 50});  // over the child: it passes the wheel on
  // Only one pixel to scroll: the position stays within the range.
  EXPECT_EQ(boite.VertScrollBar().Position(), 1);
  // A child's Top is its place on screen, not in the content: it goes down as Position goes up.
  EXPECT_EQ(contenu.Top(), -1);
  // The notch proposes 0 + 5, recorded before the limit of 197 - 196 = 1 applies; the closing
  // entry carries the position really reached. Nothing was recorded for the first notch, when the
  // wheel was off.
  EXPECT_EQ(boite.Journal, (std::vector<std::string>{"V ligne+ 5", "V fini 1"}));

  // Now 400 - 196 = 204 pixels can be scrolled, so a step of 5 is no longer cut short.
  contenu.SetHeight(400);
  boite.VertScrollBar().SetPosition(0);
  EXPECT_EQ(contenu.Top(), 0);
  // The child is 100 wide, so this point lies on the box itself, unlike the earlier notches, which
  // were over the child.
  SimulerMolette(boite, -120, TPoint{150, 150});
  EXPECT_EQ(boite.VertScrollBar().Position(), 5);
  EXPECT_EQ(contenu.Top(), -5);
  SimulerMolette(boite, 120, TPoint{150, 150});
  EXPECT_EQ(boite.VertScrollBar().Position(), 0);

  // Content back within the client area: no bar, position back to 0.
  boite.VertScrollBar().SetPosition(100);
  // With Position at 100, a Top of -100 is content coordinate 0. The content is then 50 high, the
  // bar goes, and the return of Position to 0 shifts the child by 100, back to Top 0.
  contenu.SetBounds(0, -100, 100, 50);
  EXPECT_FALSE(boite.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(boite.VertScrollBar().Position(), 0);
  EXPECT_EQ(contenu.Top(), 0);
}

TEST(TScrollingWinControl, WithoutAutoScrollTheRangeIsTheCodesAndAPositionSetByCodeIsClampedSilently) {
  FormeDefilante<DefilementSonde> f;
  DefilementSonde& c = *f.Controle;
  auto& enfant = Creer<TGraphicControl>(c);
  enfant.SetParent(&c);
  enfant.SetBounds(10, 10, 20, 20);
  c.VertScrollBar().SetRange(300);
  EXPECT_EQ(c.ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(c.ClientHeight(), 200);
  // The highest position is the range less the client height: 300 - 200 = 100, so 500 is cut to
  // 100.
  c.VertScrollBar().SetPosition(500);
  EXPECT_EQ(c.VertScrollBar().Position(), 100);
  EXPECT_TRUE(c.Journal.empty());
  // Without AutoScroll the control shows its content at −Position itself.
  EXPECT_EQ(enfant.Top(), 10);

  // A range and a position to set, and the position expected when it is read back.
  struct Cas {
    int Range, Position, PositionLue;
  };
  // A negative range counts as 0 and leaves nothing to scroll. 70000 is cut to a range of 65535,
  // so the position stops at 65535 - 200 = 65335. A position of -3 is raised to 0 although 50
  // pixels could be scrolled.
  for (const Cas& cas : {Cas{-5, 10, 0}, Cas{0, 10, 0}, Cas{70000, 70000, 65535 - 200}, Cas{250, -3, 0}}) {
    c.VertScrollBar().SetRange(cas.Range);
    c.VertScrollBar().SetPosition(cas.Position);
    EXPECT_GE(c.VertScrollBar().Range(), 0) << cas.Range;
    EXPECT_LE(c.VertScrollBar().Range(), 65535) << cas.Range;
    EXPECT_EQ(c.VertScrollBar().Position(), cas.PositionLue) << cas.Range;
  }

  // A bar not visible takes no room and goes back to 0.
  c.VertScrollBar().SetRange(300);
  // 40 lies within the 100 pixels available, so the 0 read after hiding comes from the hiding and
  // not from a limit.
  c.VertScrollBar().SetPosition(40);
  c.VertScrollBar().SetVisible(false);
  EXPECT_EQ(c.ClientWidth(), 200);
  EXPECT_EQ(c.VertScrollBar().Position(), 0);
  // The range is still 300, yet a position set while the bar is hidden does not take.
  c.VertScrollBar().SetPosition(40);
  EXPECT_EQ(c.VertScrollBar().Position(), 0);
  EXPECT_TRUE(c.Journal.empty());
}

TEST(TScrollingWinControl, AThumbDragNotifiesTrackingThenPositionAndEndAndMovesOnceWithoutTracking) {
  for (bool suivi : {false, true}) {
    FormeDefilante<DefilementSonde> f;
    DefilementSonde& c = *f.Controle;
    c.VertScrollBar().SetRange(600);
    c.VertScrollBar().SetTracking(suivi);
    // Lets the bar take its new range before the thumb is located; a point computed from an
    // earlier layout could miss it.
    TraiterEvenements();
    const TPoint pouce = PointDeBarre(c, Qt::Vertical, QStyle::SC_ScrollBarSlider);
    SimulerSouris(c, ActionSouris::Appui, mbLeft, pouce);
    SimulerSouris(c, ActionSouris::Deplacement, mbLeft, TPoint{pouce.X, pouce.Y + 20});
    // Read between the two moves, with the button still down: this is where Tracking makes a
    // difference. Without it the content waits for the release; with it the first 20 pixels have
    // already scrolled.
    const int pendant = c.VertScrollBar().Position();
    SimulerSouris(c, ActionSouris::Deplacement, mbLeft, TPoint{pouce.X, pouce.Y + 40});
    SimulerSouris(c, ActionSouris::Relache, mbLeft, TPoint{pouce.X, pouce.Y + 40});
    const int apres = c.VertScrollBar().Position();
    // Two moves give at least two tracking entries, and the release adds the position and the end.
    // The size is asserted first because the checks below index back from the last entry.
    ASSERT_GE(c.Journal.size(), 4u) << suivi;
    // Only the start of the entry is compared: the position that 20 pixels of drag stand for
    // depends on the style's groove and thumb.
    EXPECT_EQ(c.Journal[0].rfind("V suivi ", 0), 0u) << c.Journal[0];
    EXPECT_EQ(c.Journal[c.Journal.size() - 3].rfind("V suivi ", 0), 0u) << suivi;
    EXPECT_EQ(c.Journal[c.Journal.size() - 2], "V position " + std::to_string(apres)) << suivi;
    EXPECT_EQ(c.Journal.back(), "V fini " + std::to_string(apres)) << suivi;
    EXPECT_GT(apres, 0);
    if (suivi)
      EXPECT_GT(pendant, 0);
    else
      EXPECT_EQ(pendant, 0);
  }
}

TEST(TScrollingWinControl, TheBarsTakeNoFocusSoKeysReachTheControl) {
  FormeDefilante<DefilementSonde> f;
  DefilementSonde& c = *f.Controle;
  c.VertScrollBar().SetRange(600);
  c.VertScrollBar().SetIncrement(12);
  // The focus is given before the click on the arrow, so that a bar taking it would show up in the
  // Focused check and in the missing key entry.
  c.SetFocus();
  TraiterEvenements();
  SimulerClic(c, PointDeBarre(c, Qt::Vertical, QStyle::SC_ScrollBarAddLine));
  EXPECT_EQ(c.VertScrollBar().Position(), 12);
  EXPECT_TRUE(c.Focused());
  SimulerTouche(VK_DOWN);
  ASSERT_FALSE(c.Journal.empty());
  // The first and last entries are compared, so whatever the release of the arrow records between
  // them does not matter here.
  EXPECT_EQ(c.Journal.front(), "V ligne+ 12");
  EXPECT_EQ(c.Journal.back(), "touche " + std::to_string(VK_DOWN));
}

TEST(TScrollingWinControl, AutoScrollRangesFollowTheChildrenAndScrollInViewBringsOneIn) {
  FormeDefilante<DefilementSonde> f;
  DefilementSonde& c = *f.Controle;
  c.SetAutoScroll(true);
  c.VertScrollBar().SetMargin(10);
  auto& haut = Creer<TGraphicControl>(c);
  haut.SetParent(&c);
  haut.SetBounds(0, 0, 50, 30);
  haut.SetAlign(alTop);
  auto& loin = Creer<TGraphicControl>(c);
  loin.SetParent(&c);
  loin.SetBounds(20, 350, 40, 40);
  // Tied to the right and bottom edges: no range of its own.
  auto& coin = Creer<TGraphicControl>(c);
  coin.SetParent(&c);
  coin.SetBounds(150, 150, 20, 20);
  coin.SetAnchors({akRight, akBottom});

  // The lowest counted child ends at 350 + 40 = 390, and the margin of 10 brings the range to 400.
  EXPECT_EQ(c.VertScrollBar().Range(), 400);
  EXPECT_FALSE(c.HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(haut.Width(), c.ClientWidth());

  c.ScrollInView(&loin);
  // Scrolls just far enough for the bottom of loin to meet that of the client area: 390 - 200 =
  // 190. The margin is not part of it, as the highest position would be 400 - 200 = 200.
  EXPECT_EQ(c.VertScrollBar().Position(), 190);
  EXPECT_EQ(loin.Top() + loin.Height(), c.ClientHeight());
  EXPECT_EQ(haut.Top(), -190);  // the aligned child scrolls with the rest
  // haut now lies above the client area at -190, so the view goes back by that much and its top
  // meets the client's.
  c.ScrollInView(&haut);
  EXPECT_EQ(c.VertScrollBar().Position(), 0);
  EXPECT_EQ(haut.Top(), 0);
  EXPECT_EQ(loin.Top(), 350);
  EXPECT_TRUE(c.Journal.empty());
}

// Where a child's window should sit in its parent's: its bounds past the
// client origin (the box's sunken edge).
QRect FenetreAttendue(const TControl& AEnfant, int AOrigine) {
  return QRect(AEnfant.Left() + AOrigine, AEnfant.Top() + AOrigine, AEnfant.Width(), AEnfant.Height());
}

// Where it sits, whatever windows stand between the two.
QRect FenetreDans(const TControl& AEnfant, const TControl& AParent) {
  const QWidget& w = WidgetQt(AEnfant);
  // mapTo adds up the offsets of the widgets in between, so AParent must be an ancestor of the
  // child's widget but need not be its direct parent.
  return QRect(w.mapTo(&WidgetQt(AParent), QPoint(0, 0)), w.size());
}

TEST(TScrollBox, ScrollingMovesEveryChildsWindowWithItsBoundsWhileTheBarsAndOtherWindowsStay) {
  FormeDefilante<DefilementBoiteSonde> f;
  DefilementBoiteSonde& boite = *f.Controle;
  boite.SetUseWheelForScrolling(true);
  std::vector<TControl*> enfants;
  for (int i = 0; i < 6; ++i) {
    auto& enfant = Creer<TPanel>(boite);
    enfant.SetParent(&boite);
    // Child i sits at (4 + 30i, 60i). The last one ends at 154 + 260 = 414 across and 300 + 50 =
    // 350 down, past the client area on both axes, so both bars are needed.
    enfant.SetBounds(4 + 30 * i, 60 * i, 260, 50);
    enfants.push_back(&enfant);
  }
  // Hidden while the box scrolls: its window must still be where it belongs
  // once shown. A window of the toolkit that is no control stays put.
  enfants[3]->SetVisible(false);
  auto* etrangere = new QWidget(&WidgetQt(boite));
  etrangere->setGeometry(10, 10, 5, 5);
  TraiterEvenements();
  ASSERT_TRUE(boite.VertScrollBar().IsScrollBarVisible());
  ASSERT_TRUE(boite.HorzScrollBar().IsScrollBarVisible());
  // Taken once before any scrolling, as the reference the bars are compared with after each step.
  const QRect barreV = BarreQt(boite, Qt::Vertical).geometry(), barreH = BarreQt(boite, Qt::Horizontal).geometry();

  // Checks positions, bounds and windows together, the hidden child included. It processes no
  // events itself, so when called straight after SetPosition it requires the windows to have moved
  // already. The origin of 2 is the box's sunken edge.
  const auto verifier = [&](int AHaut, int AGauche) {
    SCOPED_TRACE("position " + std::to_string(AHaut) + ", " + std::to_string(AGauche));
    EXPECT_EQ(boite.VertScrollBar().Position(), AHaut);
    EXPECT_EQ(boite.HorzScrollBar().Position(), AGauche);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(enfants[i]->Top(), 60 * i - AHaut) << i;
      EXPECT_EQ(enfants[i]->Left(), 4 + 30 * i - AGauche) << i;
      EXPECT_EQ(FenetreDans(*enfants[i], boite), FenetreAttendue(*enfants[i], 2)) << i;
    }
    EXPECT_EQ(BarreQt(boite, Qt::Vertical).geometry(), barreV);
    EXPECT_EQ(BarreQt(boite, Qt::Horizontal).geometry(), barreH);
    EXPECT_EQ(etrangere->geometry(), QRect(10, 10, 5, 5));
  };
  // Different steps per axis, so that a mix-up of the two bars would show: two notches give 2 x 7
  // = 14 down, and one with Shift gives 11 across.
  boite.VertScrollBar().SetIncrement(7);
  boite.HorzScrollBar().SetIncrement(11);
  SimulerMolette(boite, -120, TPoint{50, 50});
  SimulerMolette(boite, -120, TPoint{50, 50});
  TraiterEvenements();
  verifier(14, 0);
  SimulerMolette(boite, -120, TPoint{50, 50}, {ssShift});
  TraiterEvenements();
  verifier(14, 11);
  boite.VertScrollBar().SetPosition(100);
  boite.HorzScrollBar().SetPosition(3);
  verifier(100, 3);
  // The child was hidden during the moves so far; shown now, its window must appear at the
  // scrolled place and not at the one it had when hidden.
  enfants[3]->SetVisible(true);
  TraiterEvenements();
  verifier(100, 3);
  EXPECT_TRUE(WidgetQt(*enfants[3]).isVisible());

  // A box not shown moves its children's windows as well.
  f.Forme->Hide();
  // Checked both before and after the form is shown again, so the move must not wait for the next
  // display.
  boite.VertScrollBar().SetPosition(40);
  verifier(40, 3);
  f.Forme->Show();
  TraiterEvenements();
  verifier(40, 3);
}

TEST(TScrollingWinControl, ChildrenAnywhereKeepTheirWindowsAtTheirBoundsAndTheEmptyPartsAreTheControls) {
  FormeDefilante<DefilementSonde> f;
  DefilementSonde& c = *f.Controle;
  std::vector<std::pair<TControl*, bool>> enfants;  // with whether it is shown
  // Bounds are given as edges in the control's client coordinates, so for a child added while
  // scrolled they are relative to the visible area and not to the content.
  const auto ajouter = [&](TRect ABornes, bool AVisible) {
    auto& enfant = Creer<TPanel>(c);
    enfant.SetParent(&c);
    enfant.SetBoundsRect(ABornes);
    enfant.SetVisible(AVisible);
    enfants.emplace_back(&enfant, AVisible);
  };
  // Compares each window with the child's own bounds instead of fixed numbers, so the same check
  // serves whatever the scrolling has done to them. The origin is 0 because this control has no
  // edge.
  const auto verifier = [&](const std::string& AEtape) {
    SCOPED_TRACE(AEtape);
    TraiterEvenements();
    for (size_t i = 0; i < enfants.size(); ++i) {
      EXPECT_EQ(FenetreDans(*enfants[i].first, c), FenetreAttendue(*enfants[i].first, 0)) << i;
      EXPECT_EQ(WidgetQt(*enfants[i].first).isVisible(), enfants[i].second) << i;
    }
  };
  // Children there before AutoScroll keep their windows, the hidden one hidden.
  ajouter(Rect(10, 10, 50, 50), true);
  ajouter(Rect(70, 10, 110, 50), false);
  // Set while two children are already in place, one of them hidden; neither its window's position
  // nor its visibility may change.
  c.SetAutoScroll(true);
  verifier("AutoScroll");
  // Far beyond the others, then before them on both axes.
  ajouter(Rect(500, 700, 530, 730), true);
  ajouter(Rect(-40, -30, -20, -10), true);
  verifier("ajouts");
  c.VertScrollBar().SetPosition(300);
  c.HorzScrollBar().SetPosition(120);
  // Makes sure that 300 was not cut down, or the steps that follow would not run in the scrolled
  // state they are meant for.
  ASSERT_EQ(c.VertScrollBar().Position(), 300);
  verifier("défilé");
  ajouter(Rect(-200, -500, -150, -450), true);
  enfants[1].first->SetVisible(true);
  // The expected visibility is kept by hand beside the child and has to follow SetVisible.
  enfants[1].second = true;
  verifier("ajout défilé");
  c.VertScrollBar().SetPosition(0);
  c.HorzScrollBar().SetPosition(0);
  verifier("retour");

  // The mouse over a part without a child is the control's: it moves, is
  // pressed there, and the press gives it the focus.
  std::vector<std::string> souris;
  c.OnMouseMove = [&](TComponent&, TShiftState, int AX, int AY) {
    souris.push_back("move " + std::to_string(AX) + "," + std::to_string(AY));
  };
  c.OnMouseDown = [&](TComponent&, TMouseButton, TShiftState, int AX, int AY) {
    souris.push_back("down " + std::to_string(AX) + "," + std::to_string(AY));
  };
  // With both positions back at 0, no child covers (120, 150). The click is one pixel further, so
  // the coordinates tell the entries of the move and of the press apart.
  SimulerSouris(c, ActionSouris::Deplacement, mbLeft, TPoint{120, 150});
  SimulerClic(c, TPoint{121, 151});
  ASSERT_FALSE(souris.empty());
  EXPECT_EQ(souris.front(), "move 120,150");
  EXPECT_EQ(souris.back(), "down 121,151");
  EXPECT_TRUE(c.Focused());
}

TEST(TScrollingWinControl, TheFocusedChildKeepsTheFocusWhenAutoScrollIsSet) {
  FormeDefilante<DefilementSonde> f;
  auto& saisie = Creer<TEdit>(*f.Controle);
  saisie.SetParent(f.Controle);
  saisie.SetBounds(10, 10, 100, 24);
  TraiterEvenements();
  saisie.SetFocus();
  TraiterEvenements();
  // The focus must really be on the edit first, otherwise the checks after SetAutoScroll would say
  // nothing about keeping it.
  ASSERT_TRUE(saisie.Focused());
  f.Controle->SetAutoScroll(true);
  TraiterEvenements();
  EXPECT_TRUE(saisie.Focused());
  // The form's own record of its active control must survive as well as the focus itself.
  EXPECT_EQ(f.Forme->ActiveControl(), &saisie);
}

TEST(TScrollingWinControl, TheBarsTakeTheResolutionOfTheirForm) {
  TForm forme(nullptr);
  // Doubles the form's resolution before the control is created, so the 200 pixels set below are
  // not scaled by this call.
  forme.ChangeScale(2, 1);
  ASSERT_EQ(forme.PixelsPerInch(), 2 * Screen().PixelsPerInch());
  auto& c = Creer<TScrollingWinControl>(forme);
  c.SetParent(&forme);
  c.SetBounds(0, 0, 200, 200);
  c.VertScrollBar().SetRange(500);
  const int epaisseur = GetSystemMetricsForDpi(SM_CXVSCROLL, forme.PixelsPerInch());
  // If the two thicknesses were equal, the next check could not tell which resolution the bar had
  // used.
  EXPECT_NE(epaisseur, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(c.ClientWidth(), 200 - epaisseur);
  // An explicit size replaces the system thickness and is taken as it stands, not doubled: 200 - 5
  // = 195.
  c.VertScrollBar().SetSize(5);
  EXPECT_EQ(c.ClientWidth(), 195);
}

TEST(TCustomFrame, IsAnAutoScrollingContainerThatShowsItsParentsBackground) {
  TForm forme(nullptr);
  auto& cadre = Creer<TCustomFrame>(forme);
  // The frame is given no parent and nothing is set on it, so these are the values it has once
  // constructed.
  EXPECT_TRUE(cadre.AutoScroll());
  EXPECT_TRUE(cadre.ControlStyle().Contient(csAcceptsControls));
  EXPECT_TRUE(cadre.ControlStyle().Contient(csParentBackground));
  EXPECT_TRUE(cadre.ParentBackground());
}

}  // namespace
}  // namespace orv
