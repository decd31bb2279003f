/*
 * Compares and fills the plain per-side border arrays and rectangles of a node, with no state kept
 * between calls.
 */
#include "ui/html/VocabulaireHtml.h"

namespace orv {

bool BorduresUniformes(const TBorderPixels& APixels, const TBorderColors& ACouleurs, const TBorderStyles& AStyles) {
  // The left side is the reference, so three comparisons cover all four sides; widths 1, 1, 2, 1
  // fail at bBottom.
  for (TypeBorder cote : {bTop, bRight, bBottom}) {
    if (APixels[cote] != APixels[bLeft] || ACouleurs[cote] != ACouleurs[bLeft] || AStyles[cote] != AStyles[bLeft])
      return false;
  }
  return true;
}

bool EstRectNul(const TRect& ARect) {
  // An empty rectangle away from the origin, such as 5, 5, 5, 5, does not count as null.
  return ARect.Left == 0 && ARect.Top == 0 && ARect.Right == 0 && ARect.Bottom == 0;
}

void DefinirRect(TRect& ARect, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  ARect = TRect{ALeft, ATop, ARight, ABottom};
}

void DefinirBorduresPixels(TBorderPixels& APixels, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t ALeft) {
  // Filled by position, so the order here must stay that of TypeBorder.
  APixels.Elements = {ATop, ARight, ABottom, ALeft};
}

void DefinirBorduresCouleurs(TBorderColors& ACouleurs, TColor ATop, TColor ARight, TColor ABottom, TColor ALeft) {
  ACouleurs.Elements = {ATop, ARight, ABottom, ALeft};
}

void DefinirBorduresStyles(TBorderStyles& AStyles, TPenStyle ATop, TPenStyle ARight, TPenStyle ABottom,
                           TPenStyle ALeft) {
  AStyles.Elements = {ATop, ARight, ABottom, ALeft};
}

}  // namespace orv
