/*
 * Paints chart bars on a canvas, either flat or as a run of one-pixel lines. DrawValueBar hands a
 * value's rectangle and colour to DrawBarRect, which shrinks the rectangle, then fills it itself
 * or passes it to DrawGradientRect. The gradient derives its two end colours and its outline from
 * one base colour, directly in RGB for near-greys and through TSL for the others.
 */
#include "ui/charts/KBGraphDrawFunctions.h"

#include <algorithm>
#include <cmath>

#include "ui/charts/KBGraphObjects.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

uint8_t Octet(int AValeur) { return static_cast<uint8_t>(std::clamp(AValeur, 0, 255)); }
uint8_t Rouge(TColor AC) { return static_cast<uint8_t>(AC & 0xFF); }
uint8_t Vert(TColor AC) { return static_cast<uint8_t>((AC >> 8) & 0xFF); }
uint8_t Bleu(TColor AC) { return static_cast<uint8_t>((AC >> 16) & 0xFF); }

// Start + r x (end - start) / n, truncated, per component.
TColor CouleurLigne(TColor ADebut, TColor AFin, int AR, int AN) {
  const auto composante = [&](uint8_t ADe, uint8_t AA) {
    return Octet(static_cast<int>(std::trunc(ADe - static_cast<double>(AR) * (ADe - AA) / AN)));
  };
  return RGB(composante(Rouge(ADebut), Rouge(AFin)), composante(Vert(ADebut), Vert(AFin)),
             composante(Bleu(ADebut), Bleu(AFin)));
}

}  // namespace

void DrawGradientRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, bool AVertical, bool ADarkPerimeter) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  uint8_t r = 0, g = 0, b = 0;
  const bool gris = EstCouleurQuasiGrise(AColor, r, g, b);
  TColor debut, fin;
  TypeTSL tsl;
  if (gris) {
    // The floor of 50 leaves room for the 50 taken off below: a grey of 30 runs from 50 down to 0.
    r = std::max<uint8_t>(r, 50);
    g = std::max<uint8_t>(g, 50);
    b = std::max<uint8_t>(b, 50);
    debut = RGB(r, g, b);
    fin = RGB(Octet(r - 50), Octet(g - 50), Octet(b - 50));
  } else {
    tsl = ConvertirRGBEnTSL(RGB(r, g, b));
    // A luminance of 100 starts at 120, ends at 70 and is outlined at 40. The lower bound of 80
    // keeps the later subtractions of 50 and 30 from going below 0.
    tsl.Luminance = static_cast<uint16_t>(std::clamp(tsl.Luminance + 20, 80, 200));
    tsl.Saturation = static_cast<uint16_t>(std::clamp(tsl.Saturation + 20, 80, 200));
    debut = ConvertirTSLEnRGB(tsl);
    tsl.Luminance = static_cast<uint16_t>(std::max(tsl.Luminance - 50, 0));
    fin = ConvertirTSLEnRGB(tsl);
  }
  const int n = AVertical ? ARect.Height() : ARect.Width();
  ACanvas.Brush().SetStyle(bsSolid);
  for (int i = 0; i < n; ++i) {
    ACanvas.Brush().SetColor(CouleurLigne(debut, fin, i, n));
    ACanvas.FillRect(AVertical ? Rect(ARect.Left, ARect.Top + i, ARect.Right, ARect.Top + i + 1)
                               : Rect(ARect.Left + i, ARect.Top, ARect.Left + i + 1, ARect.Bottom));
  }
  if (!ADarkPerimeter) return;
  // With a clear brush Rectangle draws the outline alone; a solid one would cover the gradient.
  ACanvas.Brush().SetStyle(bsClear);
  if (gris) {
    ACanvas.Pen().SetColor(RGB(Octet(r - 70), Octet(g - 70), Octet(b - 70)));
  } else {
    tsl.Luminance = static_cast<uint16_t>(std::max(0, tsl.Luminance - 30));
    ACanvas.Pen().SetColor(ConvertirTSLEnRGB(tsl));
  }
  ACanvas.Rectangle(ARect);
}

TRect DrawBarRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, int AHInset, int AVInset, bool AGradient,
                  bool AVertical, bool ADarkPerimeter) {
  TRect r = ARect;
  // A width of 10 with an inset of 4 leaves 2; an inset of 5 would leave nothing and is ignored.
  // Height is decided separately.
  if (AHInset > 0 && 2 * AHInset < r.Width()) {
    r.Left += AHInset;
    r.Right -= AHInset;
  }
  if (AVInset > 0 && 2 * AVInset < r.Height()) {
    r.Top += AVInset;
    r.Bottom -= AVInset;
  }
  if (AGradient) {
    DrawGradientRect(ACanvas, r, AColor, AVertical, ADarkPerimeter);
    return r;
  }
  ACanvas.Brush().SetColor(AColor);
  if (ADarkPerimeter) {
    ACanvas.Pen().SetColor(AssombrirCouleur(AColor, 120));
    ACanvas.Rectangle(r);
  } else {
    ACanvas.FillRect(r);
  }
  return r;
}

TRect DrawValueBar(TCanvas& ACanvas, const TGraphValue& AValue, int AHInset, int AVInset, bool AGradient,
                   bool AVertical, bool ADarkPerimeter) {
  return DrawBarRect(ACanvas, AValue.ValRect, AValue.ValColor, AHInset, AVInset, AGradient, AVertical, ADarkPerimeter);
}

}  // namespace orv
