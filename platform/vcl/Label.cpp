// The painting and the sizing of labels (TCustomLabel, StdCtrls.h): one
// routine, DoDrawText, both measures and draws the caption, so that an
// auto-sized label is exactly as large as the text it paints.
#include <algorithm>

#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

// ATaille tells whether the change can alter the measured text, as a new caption or word wrap
// does; alignment, layout and ellipsis only need a repaint.
void TCustomLabel::Modifie(bool ATaille) {
  if (ATaille) AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  Modifie(false);
}

void TCustomLabel::SetLayout(TTextLayout AValue) {
  if (AValue == FLayout) return;
  FLayout = AValue;
  Modifie(false);
}

void TCustomLabel::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  Modifie(true);
}

void TCustomLabel::SetTransparent(bool AValue) {
  if (AValue == FTransparent) return;
  FTransparent = AValue;
  // csOpaque is kept the opposite of FTransparent, since Paint fills the background only when the
  // label is not transparent.
  TControlStyle style = ControlStyle();
  if (AValue)
    style.Exclure(csOpaque);
  else
    style.Inclure(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition AValue) {
  if (AValue == FEllipsisPosition) return;
  FEllipsisPosition = AValue;
  Modifie(false);
}

void TCustomLabel::TexteModifie() { Modifie(true); }

void TCustomLabel::FontChanged() { AdjustBounds(); }

void TCustomLabel::DoDrawText(TRect& ARect, unsigned AFormat) {
  String texte = FCaption;
  const bool mesure = (AFormat & DT_CALCRECT) != 0;
  // An empty caption (or a lone access-key mark) still measures a line high.
  if (mesure && (texte.empty() || (FShowAccelChar && texte == u"&"))) texte += u' ';
  if (!FShowAccelChar) AFormat |= DT_NOPREFIX;
  // The ellipsis is left out on an auto-sized label, whose box follows the full text.
  if (FEllipsisPosition != epNone && !AutoSize())
    AFormat |= FEllipsisPosition == epWordEllipsis ? DT_WORD_ELLIPSIS : DT_END_ELLIPSIS;
  TCanvas& c = CanvasControle();
  c.SetFont(Font());
  // Set after SetFont, which would otherwise put the label's own colour back; a measure needs no
  // colour.
  if (!mesure && !Enabled()) c.Font().SetColor(clGrayText);
  DrawTextW(c, texte, ARect, AFormat);
}

TRect TCustomLabel::Mesurer(TRect ARect) {
  DoDrawText(ARect, DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  return ARect;
}

void TCustomLabel::AdjustBounds() {
  // While csReading is set the bounds being loaded are left alone.
  if (!AutoSize() || ComponentState().Contient(csReading)) return;
  // Measured from the origin, so Right and Bottom are the new width and height. Right-aligned at
  // Left 100 and 65 wide, a text 40 wide moves Left to 125 and the right edge stays at 165.
  const TRect r = Mesurer(Rect(0, 0, Width(), Height()));
  // A right-aligned label grows to the left: its text stays where it ended.
  const int gauche = FAlignment == taRightJustify ? Left() + Width() - r.Right : Left();
  SetBounds(gauche, Top(), r.Right, r.Bottom);
}

void TCustomLabel::AdjustSize() { AdjustBounds(); }

bool TCustomLabel::CanAutoSize(int& AWidth, int& AHeight) {
  const TRect r = Mesurer(Rect(0, 0, AWidth, AHeight));
  AWidth = r.Right;
  AHeight = r.Bottom;
  return true;
}

void TCustomLabel::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(r);
  }
  c.Brush().SetStyle(bsClear);
  unsigned format = FWordWrap ? DT_WORDBREAK : 0;
  switch (FAlignment) {
    case taLeftJustify: format |= DT_LEFT; break;
    case taRightJustify: format |= DT_RIGHT; break;
    case taCenter: format |= DT_CENTER; break;
  }
  if (FLayout != tlTop) {
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle. In a label 50 high, a text
    // 20 high moves down by 30 at the bottom and 15 in the centre; a text higher than the label
    // gives a negative shift.
    TRect calcul = r;
    DoDrawText(calcul, format | DT_CALCRECT);
    const int decalage = FLayout == tlBottom ? Height() - calcul.Bottom : (Height() - calcul.Bottom) / 2;
    r.Top += decalage;
    r.Bottom += decalage;
  }
  DoDrawText(r, format);
}

}  // namespace orv
