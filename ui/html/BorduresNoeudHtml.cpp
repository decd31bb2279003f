// The borders and outline of a node, drawn with the document's shape primitives.
#include "platform/vcl/Canvas.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/NoeudHtml.h"

namespace orv {

// DrawBorders asks the node for its rectangles and gives up when there are none or when the
// document has no canvas. The rectangles go to DessinerBorduresSur for the borders, then the
// outline is traced over them, taking its width, style and colour from the top side alone. Both
// work with a clear brush, so that the shapes do not fill over the background already there. The
// outline is pushed out by half its pen width: a contour of 4 moves each edge by 2, a contour of 1
// by 0.
void THtmlContent::DrawBorders() {
  std::vector<TRect> rects;
  if (!GetBorderRects(rects) || FDocument == nullptr || FDocument->Canvas() == nullptr) return;
  TCanvas& canvas = *FDocument->Canvas();
  if (HasBorders())
    for (const TRect& rect : rects) DessinerBorduresSur(rect);
  canvas.Brush().SetStyle(bsClear);
  const int32_t contour = FOutlinePixels[bTop];
  if (FOutlineStyles[bTop] == psClear || contour == 0 || FOutlineColors[bTop] == clNone) return;
  canvas.Pen().SetColor(FOutlineColors[bTop]);
  canvas.Pen().SetStyle(FOutlineStyles[bTop]);
  canvas.Pen().SetWidth(contour);
  const int32_t demi = contour / 2;
  for (const TRect& rect : rects)
    FDocument->Rectangle(TRect{rect.Left - demi, rect.Top - demi, rect.Right + demi, rect.Bottom + demi});
}

void THtmlContent::DessinerBorduresSur(const TRect& ARect) {
  if (FDocument == nullptr || FDocument->Canvas() == nullptr) return;
  TCanvas& canvas = *FDocument->Canvas();
  canvas.Brush().SetStyle(bsClear);
  const auto plume = [&](TColor ACouleur, TPenStyle AStyle, int32_t ALargeur) {
    canvas.Pen().SetColor(ACouleur);
    canvas.Pen().SetStyle(AStyle);
    canvas.Pen().SetWidth(ALargeur);
  };
  // The top side speaks for the four here, and the corner radius counts in this branch alone:
  // sides that differ are drawn as straight lines.
  if (BorduresUniformes(FBorderPixels, FBorderColors, FBorderStyles)) {
    plume(FBorderColors[bTop], FBorderStyles[bTop], RealSize(FBorderPixels[bTop]));
    if (FBorderRadius != 0)
      FDocument->RoundRectangle(ARect, FBorderRadius);
    else
      FDocument->Rectangle(ARect);
    return;
  }
  // Lines end on their last pixel: the rectangle one pixel smaller at right and bottom.
  const TPoint hautGauche{ARect.Left, ARect.Top};
  const TPoint hautDroite{ARect.Right - 1, ARect.Top};
  const TPoint basDroite{ARect.Right - 1, ARect.Bottom - 1};
  const TPoint basGauche{ARect.Left, ARect.Bottom - 1};
  const struct {
    TypeBorder Cote;
    TPoint De;
    TPoint A;
  } cotes[] = {{bLeft, hautGauche, basGauche},
               {bTop, hautGauche, hautDroite},
               {bRight, basDroite, hautDroite},
               {bBottom, basDroite, basGauche}};
  // The order of the table settles the corners: the pixel two sides share keeps the later colour,
  // so top covers left and bottom covers right.
  for (const auto& cote : cotes) {
    if (FBorderPixels[cote.Cote] == 0) continue;
    plume(FBorderColors[cote.Cote], FBorderStyles[cote.Cote], RealSize(FBorderPixels[cote.Cote]));
    FDocument->Line(cote.De, cote.A);
  }
}

}  // namespace orv
