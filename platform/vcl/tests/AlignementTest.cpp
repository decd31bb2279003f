#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Controls.h"

namespace orv {
namespace {

// A control whose height stays fixed whatever it is asked, as an edit's.
class AlignementHauteurFixe : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  bool CanResize(int&, int& AHeight) override {
    AHeight = 20;
    return true;
  }
};

// A container that keeps a band at its top for a caption.
class AlignementBandeau : public TWinControl {
public:
  using TWinControl::TWinControl;

protected:
  void AdjustClientRect(TRect& ARect) override {
    TWinControl::AdjustClientRect(ARect);
    ARect.Top += 15;
  }
};

TEST(TWinControl, TopAlignedChildrenFollowTheirTopsWithinThePaddingAndMargins) {
  TWinControl panneau(nullptr);
  panneau.SetBounds(0, 0, 200, 150);
  panneau.Padding().SetTop(4);
  std::vector<TGraphicControl*> enfants;
  // As a window being built: placed once, when all are there.
  panneau.DisableAlign();
  // Created in the order 30, 10, 20 high, but placed at tops 24, 54, 4.
  for (auto [haut, hauteur] : {std::pair{24, 30}, {54, 10}, {4, 20}}) {
    auto& c = Creer<TGraphicControl>(panneau);
    c.SetBounds(0, haut, 50, hauteur);
    c.SetAlign(alTop);
    c.SetParent(&panneau);
    enfants.push_back(&c);
  }
  panneau.EnableAlign();
  EXPECT_EQ(enfants[2]->Top(), 4);
  EXPECT_EQ(enfants[0]->Top(), 24);
  EXPECT_EQ(enfants[1]->Top(), 54);

  enfants[0]->Margins().SetBounds(5, 3, 5, 2);
  enfants[0]->SetAlignWithMargins(true);
  EXPECT_EQ(enfants[0]->Top(), 27);
  EXPECT_EQ(enfants[0]->Width(), 190);
  EXPECT_EQ(enfants[0]->ControlHeight(), 35);
  EXPECT_EQ(enfants[1]->Top(), 59);

  // Hidden, a child gives its room back; shown again, its top places it.
  enfants[0]->Hide();
  EXPECT_EQ(enfants[1]->Top(), 24);
  enfants[0]->SetTop(0);
  enfants[0]->Show();
  EXPECT_EQ(enfants[1]->Top(), 59);
}

// Created in the order opposite to their places: hidden then shown again,
// each comes back at its place, though the sibling that moved up to it came
// first.
TEST(TWinControl, ATopAlignedChildShownAgainComesBackAtItsPlace) {
  for (int cache = 0; cache < 3; ++cache) {
    SCOPED_TRACE(cache);
    TWinControl panneau(nullptr);
    panneau.SetBounds(0, 0, 200, 150);
    std::vector<TGraphicControl*> enfants;
    panneau.DisableAlign();
    for (int haut : {40, 20, 0}) {
      auto& c = Creer<TGraphicControl>(panneau);
      c.SetBounds(0, haut, 50, 20);
      c.SetAlign(alTop);
      c.SetParent(&panneau);
      enfants.push_back(&c);
    }
    panneau.EnableAlign();
    const auto hauts = [&] {
      std::vector<int> h;
      for (const TGraphicControl* c : enfants) h.push_back(c->Top());
      return h;
    };
    ASSERT_EQ(hauts(), (std::vector<int>{40, 20, 0}));
    enfants[cache]->Hide();
    enfants[cache]->Show();
    EXPECT_EQ(hauts(), (std::vector<int>{40, 20, 0}));
  }
}

TEST(TWinControl, DisabledAlignmentWaitsForTheLastEnableAndTheClientRectCanShrink) {
  AlignementBandeau boite(nullptr);
  boite.SetBounds(0, 0, 100, 100);
  auto& client = Creer<TGraphicControl>(boite);
  client.SetParent(&boite);
  client.SetAlign(alClient);
  EXPECT_EQ(client.BoundsRect(), Rect(0, 15, 100, 100));

  boite.DisableAlign();
  boite.DisableAlign();
  boite.Padding().SetBounds(2, 2, 2, 2);
  boite.SetBounds(0, 0, 60, 60);
  boite.EnableAlign();
  EXPECT_EQ(client.BoundsRect(), Rect(0, 15, 100, 100));
  boite.EnableAlign();
  EXPECT_EQ(client.BoundsRect(), Rect(2, 17, 58, 58));
  boite.EnableAlign();  // one too many: harmless
  EXPECT_FALSE(boite.AlignDisabled());
}

TEST(TControl, AnchorsKeepTheDistancesToTheAnchoredSides) {
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  auto& bouton = Creer<TGraphicControl>(parent);
  bouton.SetParent(&parent);
  bouton.SetBounds(120, 70, 74, 24);
  bouton.SetAnchors({akRight, akBottom});
  auto& etire = Creer<TGraphicControl>(parent);
  etire.SetParent(&parent);
  etire.SetBounds(10, 10, 100, 20);
  etire.SetAnchors({akLeft, akTop, akRight});
  auto& fixe = Creer<TGraphicControl>(parent);
  fixe.SetParent(&parent);
  fixe.SetBounds(10, 40, 30, 20);

  parent.SetBounds(0, 0, 300, 150);
  EXPECT_EQ(bouton.BoundsRect(), Rect(220, 120, 294, 144));
  EXPECT_EQ(etire.BoundsRect(), Rect(10, 10, 210, 30));
  EXPECT_EQ(fixe.BoundsRect(), Rect(10, 40, 40, 60));
}

TEST(TControl, SizingQueriesAndConstraintsHoldAgainstSetBounds) {
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 300, 300);
  auto& edition = Creer<AlignementHauteurFixe>(parent);
  edition.SetParent(&parent);
  edition.SetBounds(0, 0, 80, 55);
  EXPECT_EQ(edition.Height(), 20);
  edition.SetAlign(alClient);
  EXPECT_EQ(edition.Height(), 20);
  EXPECT_EQ(edition.Width(), 300);

  auto& c = Creer<TGraphicControl>(parent);
  c.SetParent(&parent);
  c.Constraints().SetMinWidth(100);
  c.Constraints().SetMaxHeight(40);
  c.SetBounds(0, 0, 120, 120);
  EXPECT_EQ(c.Height(), 40);
  c.SetWidth(50);
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.ExplicitWidth(), 100);
  c.Constraints().SetMinWidth(150);  // a new limit applies at once
  EXPECT_EQ(c.Width(), 150);
}

}  // namespace
}  // namespace orv
