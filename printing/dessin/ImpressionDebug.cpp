/*
 * Draws a debug frame and its label, with scope guards giving back the pen and font settings.
 * TraceZone draws the frame, then hands a non-empty text to TraceTexte; TracerRectangleDebug
 * passes an empty one, so no label follows.
 */
#include "printing/dessin/ImpressionDebug.h"

#include "platform/vcl/Canvas.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/dessin/ImpressionDessin.h"

namespace orv {

namespace {

constexpr int kTaillePointsEtiquette = 60;
constexpr int kTailleMinEtiquette = 5;

// Puts the pen's style and colour back when the scope ends, also when drawing raised.
class TGardePlume {
public:
  explicit TGardePlume(TPen& APen) : FPen(APen), FStyle(APen.Style()), FCouleur(APen.Color()) {}
  TGardePlume(const TGardePlume&) = delete;
  TGardePlume& operator=(const TGardePlume&) = delete;
  ~TGardePlume() {
    FPen.SetStyle(FStyle);
    FPen.SetColor(FCouleur);
  }

private:
  TPen& FPen;
  TPenStyle FStyle;
  TColor FCouleur;
};

}  // namespace

void TTraceDebug::TraceZone(TCanvas& ACanvas, const TRect& ARect, TColor AColor, StringView ATexte) {
  TGardePlume garde(ACanvas.Pen());
  ACanvas.Pen().SetStyle(psDashDot);
  ACanvas.Pen().SetColor(AColor);
  ACanvas.Rectangle(ARect);
  if (!ATexte.empty()) TraceTexte(ACanvas, ARect, AColor, ATexte);
}

void TTraceDebug::TraceTexte(TCanvas& ACanvas, const TRect& ARect, TColor AColor, StringView ATexte) {
  // EcrireTexteAjuste restores only the height it changes itself, not the colour and size set
  // here.
  TFontSauvegarde sauvegarde(&ACanvas.Font());
  ACanvas.Font().SetColor(AColor);
  ACanvas.Font().SetSize(kTaillePointsEtiquette);
  if (!ATexte.empty()) {
    // The starting size is a ceiling: in a zone 400 wide and 200 high, a taller font drops to 200;
    // text then 800 wide gives 400 / 800 * 200 = 100.
    TDessinImp::EcrireTexteAjuste(ACanvas, ARect, ATexte, kTailleMinEtiquette, taCenter, taCenter, true, u".");
  }
}

void TTraceDebug::TracerRectangleDebug(TCanvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom, TColor AColor) {
  TraceZone(ACanvas, TRect{ALeft, ATop, ARight, ABottom}, AColor, u"");
}

}  // namespace orv
