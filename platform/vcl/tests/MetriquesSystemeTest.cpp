/*
 * Compares scaled system metrics with a table of index, DPI and expected value, then checks that
 * the plain call uses the screen's own DPI and that the double-click time is Qt's.
 */
#include <QApplication>
#include <QStyle>
#include <QStyleHints>
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"

namespace orv {
namespace {

TEST(MetriquesSysteme, ValuesFollowTheResolution) {
  // Read from the running style, so the scroll bar cases hold under whichever one is in use.
  const int barre = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  struct Cas {
    int Index, Dpi, Attendu;
  };
  // A value is its 96 DPI one times DPI / 96: 15 at 144 gives 22.5, hence 22.
  for (const Cas& cas :
       {Cas{SM_CXDOUBLECLK, 96, 4}, Cas{SM_CYDOUBLECLK, 96, 4}, Cas{SM_CXDOUBLECLK, 192, 8}, Cas{SM_CYCURSOR, 96, 32},
        Cas{SM_CYCURSOR, 144, 48}, Cas{SM_CXHSCROLL, 96, barre}, Cas{SM_CXVSCROLL, 192, 2 * barre}, Cas{12345, 96, 0},
        // Truncated, not rounded: 15 x 120 / 96 = 18.75.
        Cas{SM_CXCURSOR, 144, 48}, Cas{SM_CXCURSOR, 120, 40}, Cas{SM_CXMINIMIZED, 96, 160},
        Cas{SM_CXMINIMIZED, 150, 250}, Cas{SM_CXMENUCHECK, 96, 15}, Cas{SM_CYMENUCHECK, 120, 18},
        Cas{SM_CXMENUCHECK, 144, 22}})
    EXPECT_EQ(GetSystemMetricsForDpi(cas.Index, cas.Dpi), cas.Attendu) << cas.Index << " à " << cas.Dpi;
  EXPECT_EQ(GetSystemMetrics(SM_CYCURSOR), MulDiv(32, Screen().PixelsPerInch(), 96));
  EXPECT_EQ(GetDoubleClickTime(), static_cast<unsigned>(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

}  // namespace
}  // namespace orv
