// The drawing entry of a document: the canvas prepared and given back, the source read when it was
// not, the background, the margin, the anti-aliased graphics, the layout and the rectangle the
// document used; and the pagination of long documents, page by page.
#include <algorithm>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"
#include "ui/html/Chaines_Html.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

TRect THtmlDocument::Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors) {
  // The canvas's tools (colours, pen, brush, font) and the document's canvas, options and graphics
  // as they were, back when the drawing ends, whatever ends it.
  struct TRetour {
    THtmlDocument& D;
    TCanvas& Canvas;
    TOutilsCanvas Outils;
    TCanvas* AncienCanvas;
    TypeDrawOptions AnciennesOptions;
    ~TRetour() {
      D.FGraphics.reset();
      D.FCanvas = AncienCanvas;
      D.FDrawOptions = AnciennesOptions;
      Canvas.AppliquerOutils(Outils);
    }
  } retour{*this, ACanvas, ACanvas.Outils(), FCanvas, FDrawOptions};
  AErrors = {};
  const TDateTime debut = Now();
  FCanvas = &ACanvas;

  TRect resultat = ARect;
  resultat.Bottom = resultat.Top;
  FDrawOptions = AOptions;
  FLoaded = false;
  FPageBreak = false;
  FSizeOverflow = false;
  // Lengths in points and pixels follow the printer's resolution when printing, the screen's else.
  FCnvsFontRatio = AOptions.Contient(doPrintMode) ? ACanvas.PixelsPerInch() / 96.0 : DPICourant() / 96.0;

  if (!DocumentReady()) {
    try {
      PrepareDocument();
    } catch (const std::exception&) {
      AErrors.Inclure(deNotFinished);
    }
    if (!DocumentReady()) AErrors.Inclure(deNotFinished);
  }

  const bool mesure = AOptions.Contient(doCalcSize);
  if (!mesure) {
    if (!AOptions.Contient(doDoNotEraseBkg)) {
      TColor fond = ColorBack();
      if (fond == clNone || ACanvas.Brush().Style() == bsClear) fond = CouleurFenetre();
      ACanvas.Brush().SetStyle(bsSolid);
      ACanvas.Brush().SetColor(fond);
      ACanvas.FillRect(ARect);
      FBckUpBrushColor = fond;
    }
    if (FOnBackgroundReady) FOnBackgroundReady(*this, ACanvas, ARect);
    ACanvas.Brush().SetStyle(bsClear);
  }
  if (!DocumentReady()) {
    FDrawingTime = Now() - debut;
    return resultat;
  }

  // Measuring: no height limit.
  TRect zone = ARect;
  if (mesure) zone.Bottom = zone.Top + 65535;
  const int32_t marge = DocMargin();
  zone = TRect{zone.Left + marge, zone.Top + marge, zone.Right - marge, zone.Bottom - marge};
  if (!RestrictionsApiWindows().SansGDIPlus && !AOptions.Contient(doPrintMode))
    FGraphics = CreerGraphicsGdiPlus(ACanvas);

  const TResultatMiseEnPage mise = LayoutDocument(ACanvas, zone, AOptions);
  if (!mise.Complete) AErrors.Inclure(deNotFinished);

  resultat.Bottom = std::max(mise.Pen.Y, FCurrentCut) + marge;
  // A line begun and not ended still takes its height.
  if (!AOptions.Contient(doMultiPages) && mise.Pen.X > zone.Left) resultat.Bottom += mise.LineHeight;
  int32_t maxX = mise.MaxX;
  if (maxX == 0) maxX = mise.Pen.X > zone.Left && resultat.Bottom > zone.Bottom ? mise.Pen.X : zone.Left;
  resultat.Right = maxX + marge;

  // The document's own two rectangles: the whole area down to the last position, and the extent
  // reached down to the pen.
  FRects.resize(2);
  FRects[0] = TRect{zone.Left, zone.Top, zone.Right, resultat.Bottom};
  FRects[1] = TRect{zone.Left, zone.Top, resultat.Right, mise.Pen.Y};

  FDrawingTime = Now() - debut;
  FLoaded = !mesure;
  if (!mesure) FOptionsDernierDessin = AOptions;
  return resultat;
}

void THtmlDocument::ReDrawNode(TCanvas& ACanvas, THtmlContent& ANode) {
  if (ANode.FDocument != this || ANode.FRects.empty() || !FLoaded) return;
  const TPoint pen = ANode.FBckUpTopLeftPos;
  if (pen.X < FDestRect.Left || pen.X >= FDestRect.Right || pen.Y < FDestRect.Top || pen.Y >= FDestRect.Bottom) return;
  // As in a drawing: the canvas's tools and the document's canvas, options and paging state back
  // when it ends.
  struct TRetour {
    THtmlDocument& D;
    TCanvas& Canvas;
    TOutilsCanvas Outils;
    TCanvas* AncienCanvas;
    TypeDrawOptions AnciennesOptions;
    TypeDrawOptions AnciennesPages;
    ~TRetour() {
      D.FGraphics.reset();
      D.FCanvas = AncienCanvas;
      D.FDrawOptions = AnciennesOptions;
      D.FMPOptions = AnciennesPages;
      D.FCurrContent = nullptr;
      D.FCurrInline = nullptr;
      Canvas.AppliquerOutils(Outils);
    }
  } retour{*this, ACanvas, ACanvas.Outils(), FCanvas, FDrawOptions, FMPOptions};
  FCanvas = &ACanvas;
  // The node is painted again where it is: no page is cut, no page is counted.
  FDrawOptions = FOptionsDernierDessin;
  FDrawOptions.Exclure(doMultiPages);
  FMPOptions = FDrawOptions;

  FLineSize = ANode.FBckUpLineSize;
  FIncreaseLineInputTop = ANode.FBckUpIncreaseLineInputTop;
  FIncreaseLineInputBottom = ANode.FBckUpIncreaseLineInputBottom;
  FFirstOfTheLine = ANode.FBckUpFirstOfTheLine;
  FIgnoreSpace = ANode.FBckUpIgnoreSpace;
  FCurrTxtSize = TSize{};
  const TColor fond = ANode.FBckUpBrushColor;
  ACanvas.Brush().SetColor(fond);
  ApplyNodeStyle(ANode);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(fond);
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(&ANode);
  if (enLigne != nullptr && enLigne->InLineType() == hiInput && enLigne->InputType() == iaRadio) {
    // A round button's anti-aliased edge passes its square by a pixel.
    const TRect& r = ANode.FRects.front();
    ACanvas.FillRect(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
  } else {
    for (const TRect& r : ANode.FRects) ACanvas.FillRect(r);
  }
  if (!RestrictionsApiWindows().SansGDIPlus && !FDrawOptions.Contient(doPrintMode))
    FGraphics = CreerGraphicsGdiPlus(ACanvas);
  TPoint plume = pen;
  int32_t maxX = 0;
  const TRect zone = ANode.FBckUpDrawingRect;
  try {
    LayoutNode(ANode, zone, plume, maxX, true);
  } catch (const EMultiPageException&) {
    // Cannot happen without pages; a node that cannot be painted again stays erased.
  }
}

void THtmlDocument::PreparerPagination(TPoint& APen) {
  FSuggestedCuts.clear();
  FPageBreak = false;
  if (!FDrawOptions.Contient(doMultiPages) || FDrawOptions.Contient(doCalcSize)) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = 0;
    FPageHeights.clear();
    if (!FDrawOptions.Contient(doCalcSize)) FPageSize = 0;
    FMPOptions = FDrawOptions;
    return;
  }
  FMPOptions = FDrawOptions;
  if (FLastPageY <= 0) {
    FPageIndex = 0;
    FSumTopPages = FDestRect.Top;
    if (FPageHeights.empty()) throw EMultiPageException(String(RS_HauteursPagesAbsentes));
    return;
  }
  if (FLastPageY > 65534) throw EContentException(String(RS_DepassementImpression));
  // The content moves up so that the last cut is at the top of this page.
  APen.Y = FDestRect.Top + FSumTopPages - FLastPageY;
  FSumTopPages += FDestRect.Top;
}

bool THtmlDocument::CheckOverflow(int32_t ATop, int32_t ABottom, const TRect& ARect) {
  if (!FMPOptions.Contient(doMultiPages)) {
    FSizeOverflow = ABottom > ARect.Bottom;
    return FSizeOverflow;
  }
  // Once this page is cut nothing more is placed on it; a measuring run inside a painting one
  // (aligned lines, backgrounds, tables) only measures: the cuts are the painting run's.
  if (FPageBreak || (Mesure() && !FMPOptions.Contient(doCalcSize))) return false;
  const bool mesure = FMPOptions.Contient(doCalcSize);
  int32_t hauteurPage = FPageSize;
  if (!mesure) {
    if (FPageIndex < 0 || static_cast<size_t>(FPageIndex) >= FPageHeights.size())
      throw EMultiPageException(String(RS_IndexPageIncorrect));
    hauteurPage = FPageHeights[static_cast<size_t>(FPageIndex)];
  }
  if (ABottom - FDestRect.Top <= hauteurPage) return false;
  if (mesure) {
    if (FSuggestedCuts.empty() || ABottom > FSuggestedCuts.back() + hauteurPage) FSuggestedCuts.push_back(ATop);
    FCurrentCut = ATop;
    return false;
  }
  FCurrentCut = ATop;
  FLastPageY += ATop;
  ++FPageIndex;
  FPageBreak = true;
  throw EMultiPageException(String(RS_NouvellePage));
}

}  // namespace orv
