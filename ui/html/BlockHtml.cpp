#include "ui/html/BlockHtml.h"

#include <algorithm>

#include "ui/html/DocumentHtml.h"

namespace orv {

TRect THtmlBlock::GetContentRect(const TRect& ABounds, TPoint AOrigin) const {
  const TSize boite = GetBoxSize(ABounds, true);
  const int32_t bordure = GetMaxBorderWidth();
  TRect rect;
  rect.Left = ABounds.Left + GetMarginLeft(boite.cx) + GetPaddingLeft(boite.cx) + bordure;
  rect.Top = AOrigin.Y + GetMarginTop() + GetPaddingTop() + bordure;
  rect.Right =
      std::min(rect.Left + boite.cx, ABounds.Right - GetMarginRight(boite.cx) - GetPaddingRight(boite.cx)) - bordure;
  rect.Bottom = ABounds.Bottom;
  if (ClipsOverflow()) {
    const int32_t bas = rect.Top + boite.cy - GetMarginBottom() - GetPaddingBottom() - bordure;
    rect.Bottom = std::max(rect.Top, std::min(bas, ABounds.Bottom));
  }
  return rect;
}

bool THtmlBlock::DrawNodeBorders() {
  if (!HasBorders()) return false;
  if (FDocument != nullptr && !FDocument->DrawOptions().Contient(doCalcSize)) DrawBorders();
  return true;
}

bool THtmlBlock::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  if (FDrawBorderRect.Right > FDrawBorderRect.Left && FDrawBorderRect.Bottom > FDrawBorderRect.Top) {
    ARects.push_back(FDrawBorderRect);
  } else if (FBlockType == hbTable || FBlockType == hbTr || FBlockType == hbTd || FBlockType == hbTh) {
    if (!FRects.empty()) ARects.push_back(FRects[0]);
  } else if (FRects.size() >= 2) {
    ARects.push_back(FRects[1]);
  }
  return !ARects.empty();
}

String THtmlBlock::TypeToString() const { return String(MotsHtmlBlock[FBlockType]); }

}  // namespace orv
