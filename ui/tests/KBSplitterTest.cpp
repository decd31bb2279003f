// The splitter's grip at rest and under the mouse, its live resize, and the separator line's
// thickness kept through a rescale.
#include "ui/controls/KBSplitter.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

struct CurseurEssai {
  ~CurseurEssai() { RemplacerPositionCurseur(std::nullopt); }
};

TEST(TKBSplitter, GripDarkensUnderTheMouseAndTheNeighbourFollowsTheDrag) {
  CurseurEssai curseur;
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 200);
  auto& gauche = Creer<TPanel>(forme);
  gauche.SetParent(&forme);
  gauche.SetBounds(0, 0, 100, 200);
  gauche.SetAlign(alLeft);
  auto& separateur = Creer<TKBSplitter>(forme);
  separateur.SetParent(&forme);
  separateur.SetLeft(100);
  separateur.SetAlign(alLeft);
  forme.Show();
  TraiterEvenements();
  ASSERT_EQ(separateur.Width(), 8);
  ASSERT_EQ(separateur.Cursor(), crHSplit);

  // At rest: the border colour at x = 3, white at x = 4.
  auto capture = CaptureControle(forme);
  const int x = separateur.Left();
  EXPECT_EQ(capture->Canvas().Pixels(x + 3, 50), GetCouleurBordure());
  EXPECT_EQ(capture->Canvas().Pixels(x + 4, 50), clWhite);
  // The mouse over it: the first line darkens.
  RemplacerPositionCurseur(separateur.ClientToScreen(TPoint{4, 50}));
  SimulerEntree(separateur, TPoint{4, 50});
  TraiterEvenements();
  capture = CaptureControle(forme);
  EXPECT_EQ(capture->Canvas().Pixels(x + 3, 50), static_cast<TColor>(0x4B4B4B));

  // Dragged 20 pixels: the neighbour is 20 wider before the release.
  SimulerSouris(separateur, ActionSouris::Appui, mbLeft, TPoint{4, 50});
  SimulerSouris(separateur, ActionSouris::Deplacement, mbLeft, TPoint{24, 50}, {ssLeft});
  TraiterEvenements();
  EXPECT_EQ(gauche.Width(), 120);
  SimulerSouris(separateur, ActionSouris::Relache, mbLeft, TPoint{24, 50});
  EXPECT_EQ(gauche.Width(), 120);
}

TEST(TKBLineSep, TwoPixelsThickAfterARescale) {
  for (bool vertical : {true, false}) {
    TKBLineSep ligne(nullptr);
    ligne.SetBounds(0, 0, 40, 40);
    ligne.SetVertical(vertical);
    EXPECT_EQ(vertical ? ligne.Width() : ligne.Height(), 2);
    EXPECT_EQ(ligne.Shape(), vertical ? bsLeftLine : bsTopLine);
    ligne.ChangeScale(3, 2);
    EXPECT_EQ(vertical ? ligne.Width() : ligne.Height(), 2);
    EXPECT_EQ(vertical ? ligne.Height() : ligne.Width(), 60);
  }
}

}  // namespace
}  // namespace orv
