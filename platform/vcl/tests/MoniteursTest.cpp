/*
 * Checks which monitor a point, a rectangle or a form belongs to, and where the mouse is, on a
 * simulated desktop. Each simulation lasts as long as the guard returned for it; once the guard is
 * destroyed, the state from before shows again, which the last two tests check.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A full-HD monitor at 96 DPI with its panel at the bottom, and on its right
// a smaller one at 144 DPI.
GardeEssai DeuxMoniteurs() {
  // Right and bottom sides are exclusive, so column 1920 belongs to the second monitor. That one
  // is 56 rows shorter, which leaves a strip below it that is on no monitor.
  return DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96, true},
                                {Rect(1920, 0, 3200, 1024), Rect(1920, 0, 3200, 984), 144, false}});
}

TEST(TScreenMoniteurs, PointsAndRectanglesFindTheirMonitor) {
  // The guard needs a name: an unnamed one would be destroyed at the end of this statement and
  // take the monitors with it.
  const GardeEssai garde = DeuxMoniteurs();
  TScreen& ecran = Screen();
  ASSERT_EQ(ecran.MonitorCount(), 2);
  TMonitor* premier = ecran.Monitors(0);
  TMonitor* second = ecran.Monitors(1);
  EXPECT_EQ(ecran.PrimaryMonitor(), premier);
  EXPECT_EQ(second->MonitorNum(), 1);
  EXPECT_EQ(second->WorkareaRect(), Rect(1920, 0, 3200, 984));
  EXPECT_EQ(second->PixelsPerInch(), 144);
  EXPECT_EQ(ecran.DesktopRect(), Rect(0, 0, 3200, 1080));

  struct Cas {
    TPoint Point;
    TMonitorDefaultTo Defaut;
    TMonitor* Attendu;
  };
  // The point (2000, 1050) is some 27 rows below the second monitor but 81 columns right of the
  // first, so the second is the nearest.
  for (const Cas& cas : {Cas{{2500, 10}, mdNearest, second}, Cas{{5000, 5000}, mdNearest, second},
                         Cas{{1919, 1079}, mdNull, premier}, Cas{{1920, 0}, mdNull, second},
                         // Below the second monitor, beside the first: outside both.
                         Cas{{2000, 1050}, mdNull, nullptr}, Cas{{2000, 1050}, mdPrimary, premier},
                         Cas{{2000, 1050}, mdNearest, second}, Cas{{-10, 500}, mdNearest, premier}})
    EXPECT_EQ(ecran.MonitorFromPoint(cas.Point, cas.Defaut), cas.Attendu) << cas.Point.X << ", " << cas.Point.Y;

  // The larger share wins; a rectangle off every monitor takes the default.
  EXPECT_EQ(ecran.MonitorFromRect(Rect(1800, 100, 2100, 200)), second);
  // Here 220 columns are on the first monitor and 80 on the second; the rectangle before had 120
  // and 180.
  EXPECT_EQ(ecran.MonitorFromRect(Rect(1700, 100, 2000, 200)), premier);
  EXPECT_EQ(ecran.MonitorFromRect(Rect(4000, 0, 4100, 100), mdNull), nullptr);
  EXPECT_EQ(ecran.MonitorFromRect(Rect(4000, 0, 4100, 100), mdPrimary), premier);
  EXPECT_EQ(ecran.Monitors(1), second) << "les moniteurs restent les mêmes tant qu'ils ne changent pas";
  EXPECT_THROW(ecran.Monitors(2), EListError);
}

TEST(TScreenMoniteurs, AFormIsOnTheMonitorOfMostOfItAndTheGuardGivesTheRealScreensBack) {
  {
    const GardeEssai garde = DeuxMoniteurs();
    TForm forme(nullptr);
    // From 1850 to 2150: 70 columns on the first monitor, 230 on the second. The form is not
    // shown; its bounds are enough.
    forme.SetBounds(1850, 100, 300, 200);
    EXPECT_EQ(Screen().MonitorFromWindow(forme), Screen().Monitors(1));
    forme.SetBounds(1700, 100, 300, 200);
    EXPECT_EQ(Screen().MonitorFromWindow(forme), Screen().Monitors(0));
  }
  // Back to the toolkit's screens, in device pixels.
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  ASSERT_EQ(Screen().MonitorCount(), ecrans.size());
  const QRect g = ecrans.front()->geometry();
  // QRect's right() is left + width - 1, hence the sums, which give exclusive sides.
  EXPECT_EQ(Screen().Monitors(0)->BoundsRect(), Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()));
  EXPECT_TRUE(Screen().Monitors(0)->Primary());
  EXPECT_EQ(Screen().Monitors(0)->PixelsPerInch(), 96);
}

TEST(TMouse, CursorPositionIsTheTestsWhileItsGuardLives) {
  TPoint reel;
  ASSERT_TRUE(GetCursorPos(reel));
  {
    const GardeEssai garde = DefinirPositionCurseurEssai(TPoint{2500, 10});
    EXPECT_EQ(Mouse().CursorPos(), (TPoint{2500, 10}));
    {
      const GardeEssai interieure = DefinirPositionCurseurEssai(TPoint{1, 2});
      EXPECT_EQ(Mouse().CursorPos(), (TPoint{1, 2}));
    }
    // Guards nest: the end of the inner one brings back the outer position, not the real one.
    EXPECT_EQ(Mouse().CursorPos(), (TPoint{2500, 10}));
  }
  EXPECT_EQ(Mouse().CursorPos(), reel);
}

}  // namespace
}  // namespace orv
