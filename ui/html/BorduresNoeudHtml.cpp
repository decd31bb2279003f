// The borders and outline of a node, drawn with the document's shape primitives.
#include "platform/vcl/Canvas.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/NoeudHtml.h"

namespace orv {

void THtmlContent::DrawBorders() {
  std::vector<TRect> rects;
  if (!GetBorderRects(rects) || FDocument == nullptr || FDocument->Canvas() == nullptr) return;
  TCanvas& canvas = *FDocument->Canvas();
  canvas.Brush().SetStyle(bsClear);
  const auto plume = [&](TColor ACouleur, TPenStyle AStyle, int32_t ALargeur) {
    canvas.Pen().SetColor(ACouleur);
    canvas.Pen().SetStyle(AStyle);
    canvas.Pen().SetWidth(ALargeur);
  };
  if (HasBorders()) {
    const bool uniformes = BorduresUniformes(FBorderPixels, FBorderColors, FBorderStyles);
    for (const TRect& rect : rects) {
      if (uniformes) {
        plume(FBorderColors[bTop], FBorderStyles[bTop], RealSize(FBorderPixels[bTop]));
        if (FBorderRadius != 0)
          FDocument->RoundRectangle(rect, FBorderRadius);
        else
          FDocument->Rectangle(rect);
        continue;
      }
      // Lines end on their last pixel: the rectangle one pixel smaller at right and bottom.
      const TPoint hautGauche{rect.Left, rect.Top};
      const TPoint hautDroite{rect.Right - 1, rect.Top};
      const TPoint basDroite{rect.Right - 1, rect.Bottom - 1};
      const TPoint basGauche{rect.Left, rect.Bottom - 1};
      const struct {
        TypeBorder Cote;
        TPoint De;
        TPoint A;
      } cotes[] = {{bLeft, hautGauche, basGauche},
                   {bTop, hautGauche, hautDroite},
                   {bRight, basDroite, hautDroite},
                   {bBottom, basDroite, basGauche}};
      for (const auto& cote : cotes) {
        if (FBorderPixels[cote.Cote] == 0) continue;
        plume(FBorderColors[cote.Cote], FBorderStyles[cote.Cote], RealSize(FBorderPixels[cote.Cote]));
        FDocument->Line(cote.De, cote.A);
      }
    }
  }
  const int32_t contour = FOutlinePixels[bTop];
  if (FOutlineStyles[bTop] == psClear || contour == 0 || FOutlineColors[bTop] == clNone) return;
  plume(FOutlineColors[bTop], FOutlineStyles[bTop], contour);
  const int32_t demi = contour / 2;
  for (const TRect& rect : rects)
    FDocument->Rectangle(TRect{rect.Left - demi, rect.Top - demi, rect.Right + demi, rect.Bottom + demi});
}

}  // namespace orv
