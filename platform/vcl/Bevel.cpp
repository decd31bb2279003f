#include "platform/vcl/Bevel.h"

namespace orv {

namespace {

// One pixel wide rectangles, so that the lines land on whole pixels.
void TraitBiseau(TCanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  ACanvas.Brush().SetColor(ACouleur);
  ACanvas.FillRect(ARect);
}

// The box (ALeft, ATop)-(ARight, ABottom), its last column and row included:
// left and top sides in AHaut, right and bottom in ABas.
void BoiteBiseau(TCanvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom, TColor AHaut, TColor ABas) {
  TraitBiseau(ACanvas, AHaut, Rect(ALeft, ATop, ALeft + 1, ABottom + 1));
  TraitBiseau(ACanvas, AHaut, Rect(ALeft, ATop, ARight, ATop + 1));
  TraitBiseau(ACanvas, ABas, Rect(ARight, ATop, ARight + 1, ABottom + 1));
  TraitBiseau(ACanvas, ABas, Rect(ALeft + 1, ABottom, ARight + 1, ABottom + 1));
}

}  // namespace

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape AValue) {
  if (AValue == FShape) return;
  FShape = AValue;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsSolid);
  const TColor haut = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor bas = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  switch (FShape) {
    case bsBox: BoiteBiseau(c, 0, 0, w - 1, h - 1, haut, bas); break;
    case bsFrame:
      // Two boxes one pixel apart, the inner one in the opposite colours:
      // an etched line.
      BoiteBiseau(c, 1, 1, w - 1, h - 1, bas, bas);
      BoiteBiseau(c, 0, 0, w - 2, h - 2, haut, haut);
      break;
    case bsTopLine:
      TraitBiseau(c, haut, Rect(0, 0, w, 1));
      TraitBiseau(c, bas, Rect(0, 1, w, 2));
      break;
    case bsBottomLine:
      TraitBiseau(c, haut, Rect(0, h - 2, w, h - 1));
      TraitBiseau(c, bas, Rect(0, h - 1, w, h));
      break;
    case bsLeftLine:
      TraitBiseau(c, haut, Rect(0, 0, 1, h));
      TraitBiseau(c, bas, Rect(1, 0, 2, h));
      break;
    case bsRightLine:
      TraitBiseau(c, haut, Rect(w - 2, 0, w - 1, h));
      TraitBiseau(c, bas, Rect(w - 1, 0, w, h));
      break;
    case bsSpacer: break;
  }
}

}  // namespace orv
