/*
 * Checks the x of a line at a given height, and the cases where no single x exists.
 */
#include <gtest/gtest.h>

#include "foundation/text/Geometrie2D.h"

namespace orv {
namespace {

TEST(Geometrie2D, XOfASlantedLineAtAHeight) {
  TDroite2D d;
  d.ConstructFrom2Point(TPoint2D(0, 0), TPoint2D(2, 1));
  double x = 0;
  ASSERT_TRUE(d.CalcXFromY(1, x));
  EXPECT_DOUBLE_EQ(x, 2);
  // The slope is (7 - 3) / (3 - 1) = 2, so y = 5 gives x = 1 + (5 - 3) / 2 = 2.
  d.ConstructFrom2Point(TPoint2D(1, 3), TPoint2D(3, 7));
  ASSERT_TRUE(d.CalcXFromY(5, x));
  EXPECT_DOUBLE_EQ(x, 2);
}

TEST(Geometrie2D, HorizontalLineAndNullVectorHaveNoX) {
  TDroite2D d;
  double x = 0, a = 1, b = 1, c = 1;
  // A default line has no direction: the call fails but still overwrites a and c, which held 1.
  EXPECT_FALSE(d.GetEquationForme(a, b, c));
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(c, 0.0);
  EXPECT_FALSE(d.CalcXFromY(0, x));
  d.ConstructFrom2Point(TPoint2D(0, 0), TPoint2D(1, 0));
  EXPECT_TRUE(d.GetEquationForme(a, b, c));
  // Every x fits at y = 0, so none can be returned.
  EXPECT_FALSE(d.CalcXFromY(0, x));
}

TEST(Geometrie2D, SettersCopyAndIgnoreNull) {
  TDroite2D d;
  const TPoint2D v(1, 2);
  d.SetVecteur(&v);
  d.SetVecteur(nullptr);
  EXPECT_EQ(d.Vecteur().X(), 1);
  EXPECT_EQ(d.Vecteur().Coord(1), 2);
  EXPECT_TRUE(TPoint2D(3, 4).Moins(TPoint2D(3, 4)).EstVecteurNul());
}

}  // namespace
}  // namespace orv
