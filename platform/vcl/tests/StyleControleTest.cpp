/*
 * Checks the window life, background, scaling, automatic size and double buffering that controls
 * take from their base classes. Small derived controls override one or a few hooks each and either
 * record the call or answer it in a known way. The tests then read the result from a shared
 * journal, from pixels of a captured form or from the control's bounds. Where windows, painting or
 * clicks matter, the form is shown and its events are processed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// One journal serves all the recording controls, so the order between parent and child can be
// compared. It outlives each test, which is why it is cleared before every step.
std::vector<std::string>& JournalFenetres() {
  static std::vector<std::string> journal;
  return journal;
}

// A container that writes down its window's life under its name.
class StyleVieFenetre : public TWinControl {
public:
  StyleVieFenetre(TComponent* AOwner, std::string ANom) : TWinControl(AOwner), FNom(std::move(ANom)) {}

protected:
  void CreateWnd() override { JournalFenetres().push_back("crée " + FNom); }
  void DestroyWnd() override { JournalFenetres().push_back("détruit " + FNom); }
  // The same hook serves both directions, so Showing() is read at the time of the call to tell
  // them apart.
  void ShowingChanged() override { JournalFenetres().push_back((Showing() ? "montré " : "caché ") + FNom); }

private:
  std::string FNom;
};

TEST(TWinControl, TheWindowIsRealisedOnceWhenFirstShownParentFirstAndGoesWithTheParent) {
  JournalFenetres().clear();
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 200, 200);
  auto& parent = Creer<StyleVieFenetre>(forme, "parent");
  parent.SetParent(&forme);
  parent.SetBounds(0, 0, 100, 100);
  auto& enfant = Creer<StyleVieFenetre>(forme, "enfant");
  enfant.SetParent(&parent);
  EXPECT_FALSE(parent.HandleAllocated());
  EXPECT_TRUE(JournalFenetres().empty());

  // Windows are created from the parent down, while the shown notices come from the child up.
  forme.Show();
  TraiterEvenements();
  EXPECT_TRUE(parent.HandleAllocated() && enfant.HandleAllocated());
  EXPECT_EQ(JournalFenetres(),
            (std::vector<std::string>{"crée parent", "crée enfant", "montré enfant", "montré parent"}));

  JournalFenetres().clear();
  // Hiding and showing again records no creation or destruction: the windows are kept, and only
  // their visibility changes.
  parent.Hide();
  parent.Show();
  EXPECT_EQ(JournalFenetres(),
            (std::vector<std::string>{"caché parent", "caché enfant", "montré enfant", "montré parent"}));

  JournalFenetres().clear();
  // Leaving the parent destroys both windows, the child's first. The size is asserted before
  // indexing, and only the first two entries are compared.
  parent.SetParent(nullptr);
  EXPECT_FALSE(parent.HandleAllocated() || enfant.HandleAllocated());
  ASSERT_GE(JournalFenetres().size(), 2u);
  EXPECT_EQ(JournalFenetres()[0], "détruit enfant");
  EXPECT_EQ(JournalFenetres()[1], "détruit parent");

  // Asked for by code while not shown: realised at once, once.
  JournalFenetres().clear();
  // Asking for the child's window realises its parent's first. The second call finds the window
  // there and adds nothing.
  enfant.HandleNeeded();
  enfant.HandleNeeded();
  EXPECT_EQ(JournalFenetres(), (std::vector<std::string>{"crée parent", "crée enfant"}));
  parent.SetParent(&forme);

  // Freed by the component layer: the windows go while the controls are whole.
  JournalFenetres().clear();
  // The entries can only come from the overrides while the derived part still exists: in C++ a
  // virtual call made from a base destructor no longer reaches them. The parent reference must not
  // be used after this call.
  Liberer(&parent);
  EXPECT_EQ(JournalFenetres(), (std::vector<std::string>{"détruit enfant", "détruit parent"}));
}

// A control that erases its own background in blue, or lets the default
// fill happen, and paints nothing else.
class StyleFondPropre : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  bool Efface = false;

protected:
  // Returning false asks for the default fill. Returning true claims the background as done, so
  // outside the 5 by 5 blue corner nothing is filled and the form's red remains.
  bool EffacerArrierePlan(TCanvas& ACanvas) override {
    if (!Efface) return false;
    ACanvas.Brush().SetColor(clBlue);
    ACanvas.FillRect(Rect(0, 0, 5, 5));
    return true;
  }
};

TEST(TWinControl, TheBackgroundIsTheColourUnlessErasedOrTheParentsShowsThrough) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 100, 100);
  forme.SetColor(clRed);
  auto& c = Creer<StyleFondPropre>(forme);
  c.SetParent(&forme);
  c.SetBounds(10, 10, 40, 40);
  c.SetColor(clLime);
  forme.Show();
  TraiterEvenements();
  struct Cas {
    bool Efface;
    bool StyleFondParent;
    bool ParentBackground;
    TColor Coin;    // at (1, 1)
    TColor Centre;  // at (20, 20)
  };
  // The parent shows through only when both csParentBackground and ParentBackground are set: the
  // second case gives red, the first and third lime. In the last, the control erases for itself,
  // so the corner is blue and the centre red.
  for (const Cas& cas : {Cas{false, false, true, clLime, clLime}, Cas{false, true, true, clRed, clRed},
                         Cas{false, true, false, clLime, clLime}, Cas{true, false, true, clBlue, clRed}}) {
    c.Efface = cas.Efface;
    TControlStyle style = c.ControlStyle();
    cas.StyleFondParent ? style.Inclure(csParentBackground) : style.Exclure(csParentBackground);
    c.SetControlStyle(style);
    c.SetParentBackground(cas.ParentBackground);
    c.Invalidate();
    const std::unique_ptr<TBitmap> image = CaptureControle(forme);
    // The image is the form's and the control sits at (10, 10), so its point (1, 1) is read at
    // (11, 11) and (20, 20) at (30, 30).
    EXPECT_EQ(image->Canvas().Pixels(11, 11), cas.Coin) << cas.Efface << cas.StyleFondParent;
    EXPECT_EQ(image->Canvas().Pixels(30, 30), cas.Centre) << cas.Efface << cas.StyleFondParent;
  }
}

TEST(TControl, ClicksNeedClickEventsAndFixedSidesKeepTheirSizeWhenRescaled) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 200, 200);
  auto& c = Creer<TCustomControl>(forme);
  c.SetParent(&forme);
  c.SetBounds(10, 10, 50, 30);
  int clics = 0;
  c.OnClick = [&](TComponent&) { ++clics; };
  forme.Show();
  TraiterEvenements();
  SimulerClic(c, TPoint{5, 5});
  EXPECT_EQ(clics, 1);
  TControlStyle style = c.ControlStyle();
  style.Exclure(csClickEvents);
  c.SetControlStyle(style);
  // Without csClickEvents the same click no longer reaches OnClick, so the count stays at 1.
  SimulerClic(c, TPoint{5, 5});
  EXPECT_EQ(clics, 1);

  style.Inclure(csFixedHeight);
  c.SetControlStyle(style);
  // Doubling takes left, top and width from 10, 10, 50 to 20, 20, 100. The height stays at 30, so
  // the right edge is 120 and the bottom 50.
  c.ChangeScale(2, 1);
  EXPECT_EQ(c.BoundsRect(), Rect(20, 20, 120, 50));
}

// A control whose content asks for a height of 20, as an edit's.
class StyleHauteurAuto : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  // The width parameter is left alone, so only the height is imposed. Returning true accepts the
  // size.
  bool CanAutoSize(int&, int& AHeight) override {
    AHeight = 20;
    return true;
  }
};

TEST(TControl, AutoSizeTakesTheContentsSizeAndFollowsIt) {
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 300, 300);
  auto& edition = Creer<StyleHauteurAuto>(parent);
  edition.SetParent(&parent);
  edition.SetBounds(0, 0, 80, 55);
  EXPECT_EQ(edition.Height(), 55);
  edition.SetAutoSize(true);
  EXPECT_EQ(edition.Height(), 20);
  // While automatic size is on, a height given by the caller yields to the content's: 70 is asked
  // for and 20 kept.
  edition.SetBounds(0, 0, 80, 70);
  EXPECT_EQ(edition.Height(), 20);

  // A container around its children, padding included.
  auto& boite = Creer<TWinControl>(parent);
  boite.SetParent(&parent);
  boite.SetBounds(10, 10, 200, 200);
  boite.Padding().SetBounds(0, 0, 4, 6);
  auto& a = Creer<TGraphicControl>(parent);
  a.SetParent(&boite);
  a.SetBounds(5, 5, 40, 30);
  // The child ends at 5 + 40 = 45 and 5 + 30 = 35. With padding of 4 and 6 the box becomes 49 by
  // 41, and its top left corner stays at (10, 10).
  boite.SetAutoSize(true);
  EXPECT_EQ(boite.BoundsRect(), Rect(10, 10, 59, 51));
  auto& b = Creer<TGraphicControl>(parent);
  b.SetBounds(0, 40, 90, 10);
  // Joining the box is enough to resize it: the new child ends at 90 and 50, so the box grows to
  // 94 by 56.
  b.SetParent(&boite);
  EXPECT_EQ(boite.BoundsRect(), Rect(10, 10, 104, 66));
  // A hidden child no longer counts, and the box returns to its earlier size.
  b.Hide();
  EXPECT_EQ(boite.BoundsRect(), Rect(10, 10, 59, 51));
}

TEST(TWinControl, DoubleBufferedPassesToChildrenThatTakeTheirParents) {
  TWinControl parent(nullptr);
  auto& enfant = Creer<TWinControl>(parent);
  enfant.SetParent(&parent);
  auto& propre = Creer<TWinControl>(parent);
  propre.SetParent(&parent);
  // Giving a value of its own detaches the control from its parent: ParentDoubleBuffered turns
  // false, and the parent's later change does not reach it.
  propre.SetDoubleBuffered(false);
  parent.SetDoubleBuffered(true);
  EXPECT_TRUE(enfant.DoubleBuffered());
  EXPECT_TRUE(enfant.ParentDoubleBuffered());
  EXPECT_FALSE(propre.DoubleBuffered());
  EXPECT_FALSE(propre.ParentDoubleBuffered());
}

}  // namespace
}  // namespace orv
