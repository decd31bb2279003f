/*
 * Paints a panel from the outside in and keeps its aligned children clear of the frame. Paint
 * passes one rectangle through successive rings of edges, each step leaving the smaller rectangle
 * the next one starts from, down to the background and the caption. AdjustClientRect takes off the
 * same widths by arithmetic, so a width changed in one place must change in the other. The setters
 * ignore an unchanged value and otherwise go through Modifie, which also realigns the children
 * when the frame may have changed.
 */
#include "platform/vcl/Panel.h"

#include <algorithm>

namespace orv {

namespace {

// The edges' colours of a bevel: light above and to the left when raised.
void CouleursBiseau(TBevelCut ACoupe, TColor& AHaut, TColor& ABas) {
  switch (ACoupe) {
    case bvLowered: AHaut = clBtnShadow, ABas = clBtnHighlight; break;
    case bvRaised: AHaut = clBtnHighlight, ABas = clBtnShadow; break;
    // bvSpace lands here: both sides take the face colour, so the band keeps its width but shows
    // no relief.
    default: AHaut = clBtnFace, ABas = clBtnFace; break;
  }
}

// Frame3D on the edges of AEdges only; ARect comes back inside them.
void CadreSurBords(TCanvas& ACanvas, TRect& ARect, TColor AHaut, TColor ABas, int ALargeur, TBevelEdges AEdges) {
  const bool g = AEdges.Contient(beLeft), h = AEdges.Contient(beTop);
  const bool d = AEdges.Contient(beRight), b = AEdges.Contient(beBottom);
  ACanvas.Brush().SetStyle(bsSolid);
  // One ring a pixel wide per pass; the loop ends early once a small rectangle has no area left.
  for (int i = 0; i < ALargeur && ARect.Width() > 0 && ARect.Height() > 0; ++i) {
    ACanvas.Brush().SetColor(AHaut);
    // The top and left lines stop a pixel short where a right or bottom line follows, so those
    // corners belong to ABas. With all edges of a 10 by 10 rectangle, the top covers x 0 to 8 and
    // the right side covers x 9 over the full height.
    if (h) ACanvas.FillRect(Rect(ARect.Left, ARect.Top, ARect.Right - (d ? 1 : 0), ARect.Top + 1));
    if (g) ACanvas.FillRect(Rect(ARect.Left, ARect.Top, ARect.Left + 1, ARect.Bottom - (b ? 1 : 0)));
    ACanvas.Brush().SetColor(ABas);
    if (d) ACanvas.FillRect(Rect(ARect.Right - 1, ARect.Top, ARect.Right, ARect.Bottom));
    if (b) ACanvas.FillRect(Rect(ARect.Left, ARect.Bottom - 1, ARect.Right, ARect.Bottom));
    // Only the edges drawn move inwards; an edge left out of AEdges leaves its pixels to the
    // contents.
    ARect =
        Rect(ARect.Left + (g ? 1 : 0), ARect.Top + (h ? 1 : 0), ARect.Right - (d ? 1 : 0), ARect.Bottom - (b ? 1 : 0));
  }
}

constexpr TBevelEdges kTousLesBords{beLeft, beTop, beRight, beBottom};

}  // namespace

void Frame3D(TCanvas& ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor, int AWidth) {
  CadreSurBords(ACanvas, ARect, ATopColor, ABottomColor, AWidth, kTousLesBords);
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The paint covers the whole panel, or lets the parent show through.
  SetControlStyle(
      {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csParentBackground, csDoubleClicks});
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBounds(0, 0, 185, 41);
}

// ARealigner is true for properties that count in AdjustClientRect; the caption's properties pass
// false, since they take no room from the children.
void TCustomPanel::Modifie(bool ARealigner) {
  if (ARealigner) Realign();
  Invalidate();
}

void TCustomPanel::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  Modifie(false);
}

void TCustomPanel::SetShowCaption(bool AValue) {
  if (AValue == FShowCaption) return;
  FShowCaption = AValue;
  Modifie(false);
}

void TCustomPanel::SetAlignment(TAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  Modifie(false);
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment AValue) {
  if (AValue == FVerticalAlignment) return;
  FVerticalAlignment = AValue;
  Modifie(false);
}

void TCustomPanel::SetBevelOuter(TBevelCut AValue) {
  if (AValue == FBevelOuter) return;
  FBevelOuter = AValue;
  Modifie(true);
}

void TCustomPanel::SetBevelInner(TBevelCut AValue) {
  if (AValue == FBevelInner) return;
  FBevelInner = AValue;
  Modifie(true);
}

void TCustomPanel::SetBevelWidth(int AValue) {
  // Clamped before the comparison, so asking for 0 when the width is already 1 changes nothing.
  AValue = std::max(1, AValue);
  if (AValue == FBevelWidth) return;
  FBevelWidth = AValue;
  Modifie(true);
}

void TCustomPanel::SetBorderWidth(int AValue) {
  AValue = std::max(0, AValue);
  if (AValue == FBorderWidth) return;
  FBorderWidth = AValue;
  Modifie(true);
}

void TCustomPanel::SetBevelKind(TBevelKind AValue) {
  if (AValue == FBevelKind) return;
  FBevelKind = AValue;
  Modifie(true);
}

void TCustomPanel::SetBevelEdges(TBevelEdges AValue) {
  if (AValue == FBevelEdges) return;
  FBevelEdges = AValue;
  Modifie(true);
}

void TCustomPanel::SetBorderStyle(TBorderStyle AValue) {
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  Modifie(true);
}

// The bevels count here only when BevelKind draws them on that edge. With bsSingle, both bevels
// set and a bevel width of 1, an edge in BevelEdges gives 2 + 2 = 4 and another edge gives 2.
int TCustomPanel::Cadre(TBevelEdge AEdge) const {
  int cadre = FBorderStyle == bsSingle ? 2 : 0;
  if (FBevelKind != bkNone && FBevelEdges.Contient(AEdge))
    cadre += (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  return cadre;
}

void TCustomPanel::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  // The bevels are counted again, apart from Cadre, because Paint draws them a second time inside
  // the BevelKind frame. With bsSingle, bkTile, an outer bevel only, width 2 and border 3, a side
  // in BevelEdges loses 4 + 5 = 9 pixels and another side 2 + 5 = 7.
  const int biseaux = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  const int marge = FBorderWidth + biseaux;
  ARect.Left += Cadre(beLeft) + marge;
  ARect.Top += Cadre(beTop) + marge;
  ARect.Right -= Cadre(beRight) + marge;
  ARect.Bottom -= Cadre(beBottom) + marge;
}

void TCustomPanel::Paint() {
  TCanvas& c = Canvas();
  TRect r = Rect(0, 0, Width(), Height());
  TColor haut, bas;
  // The frame: the sunken border, then the bevels of BevelKind.
  if (FBorderStyle == bsSingle) {
    // These two rings of one pixel are the 2 that Cadre counts for bsSingle.
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
  }
  if (FBevelKind != bkNone) {
    for (TBevelCut coupe : {FBevelOuter, FBevelInner}) {
      if (coupe == bvNone) continue;
      CouleursBiseau(coupe, haut, bas);
      // One colour on all sides turns the bevel into a plain line, whatever its cut.
      if (FBevelKind == bkFlat) haut = bas = clBtnShadow;
      if (FBevelKind == bkSoft && coupe == bvRaised) bas = cl3DDkShadow;
      CadreSurBords(c, r, haut, bas, FBevelWidth, FBevelEdges);
    }
  }
  // Both the property and the style flag are needed for the parent to show through.
  const bool fondParent = ParentBackground() && ControlStyle().Contient(csParentBackground);
  if (FBevelOuter != bvNone) {
    CouleursBiseau(FBevelOuter, haut, bas);
    Frame3D(c, r, haut, bas, FBevelWidth);
  }
  // The border takes the same room either way, but over the parent's background it is skipped
  // instead of painted.
  if (fondParent)
    r = Rect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
  else
    Frame3D(c, r, Color(), Color(), FBorderWidth);
  if (FBevelInner != bvNone) {
    CouleursBiseau(FBevelInner, haut, bas);
    Frame3D(c, r, haut, bas, FBevelWidth);
  }
  // The rings above have already covered the rest, so only the remaining middle is filled.
  if (!fondParent) {
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(r);
  }
  if (!FShowCaption || FCaption.empty() || r.Width() <= 0 || r.Height() <= 0) return;
  c.SetFont(Font());
  // A clear brush keeps the text from painting a background of its own over the panel or its
  // parent.
  c.Brush().SetStyle(bsClear);
  const TSize taille = c.TextExtent(FCaption);
  int x = r.Left, y = r.Top;
  switch (FAlignment) {
    case taRightJustify: x = r.Right - taille.cx; break;
    // With r from 1 to 99 and a text 40 wide, x is 1 + (98 - 40) / 2 = 30. A text wider than r
    // starts to the left of it.
    case taCenter: x = r.Left + (r.Width() - taille.cx) / 2; break;
    case taLeftJustify: break;
  }
  switch (FVerticalAlignment) {
    case taAlignBottom: y = r.Bottom - taille.cy; break;
    case taVerticalCenter: y = r.Top + (r.Height() - taille.cy) / 2; break;
    case taAlignTop: break;
  }
  c.TextRect(r, x, y, FCaption);
}

}  // namespace orv
