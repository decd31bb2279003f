// Outlines zones of a page with dash-dot frames and labels them, so that a developer sees where a
// report's header, footer and page numbers fall; the page frame calls it only when the report's
// options ask for the debug trace. The canvas's pen and font are left as they were.
#pragma once

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TCanvas;

class TTraceDebug {
public:
  TTraceDebug() = delete;

  // Frame and label.
  static void TraceZone(TCanvas& ACanvas, const TRect& ARect, TColor AColor, StringView ATexte);
  // Label only: the text in AColor, fitted to the rectangle from 60 points down to 5 pixels.
  static void TraceTexte(TCanvas& ACanvas, const TRect& ARect, TColor AColor, StringView ATexte);
  // Frame only.
  static void TracerRectangleDebug(TCanvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom, TColor AColor);
};

}  // namespace orv
