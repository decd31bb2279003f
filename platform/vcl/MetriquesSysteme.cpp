#include "platform/vcl/MetriquesSysteme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

#include "platform/rtl/Types.h"
#include "platform/vcl/Forms.h"

namespace orv {

namespace {

// The extent of a scroll bar at 96 pixels per inch: the style's, or the
// system's usual 17 pixels before the application exists.
int EpaisseurBarreDefilement() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    if (QStyle* style = QApplication::style()) return style->pixelMetric(QStyle::PM_ScrollBarExtent);
  return 17;
}

}  // namespace

int GetSystemMetricsForDpi(int AIndex, int ADpi) {
  // The cursor, a minimised window and the menus' check mark scale down to
  // whole pixels, as the system computes them.
  switch (AIndex) {
    // A window border stays one pixel at every resolution.
    case SM_CXBORDER: return 1;
    case SM_CXICON:
    case SM_CXCURSOR: return 32 * ADpi / 96;
    case SM_CXMINIMIZED: return 160 * ADpi / 96;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 15 * ADpi / 96;
    default: break;
  }
  int valeur96 = 0;
  switch (AIndex) {
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: valeur96 = 4; break;
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
    case SM_CYHSCROLL:
    case SM_CXVSCROLL:
    case SM_CYVSCROLL: valeur96 = EpaisseurBarreDefilement(); break;
    case SM_CYCURSOR: valeur96 = 32; break;
    default: return 0;
  }
  return MulDiv(valeur96, ADpi, 96);
}

int GetSystemMetrics(int AIndex) { return GetSystemMetricsForDpi(AIndex, Screen().PixelsPerInch()); }

unsigned GetDoubleClickTime() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return static_cast<unsigned>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  return 500;
}

}  // namespace orv
