#include "ui/html/InLineHtml.h"

#include <algorithm>

#include "ui/html/DocumentHtml.h"

namespace orv {
namespace {

bool EstRectVideEnLigne(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

// The drawn rectangles of the descendants, depth first, one a line: a rectangle on the line of the
// last one (same top) widens it.
void CollecterLignes(const THtmlContent& ANoeud, std::vector<TRect>& ARects) {
  for (const auto& enfant : ANoeud.ChildNodes()) {
    const auto* enligne = dynamic_cast<const THtmlInLine*>(enfant.get());
    if (enligne == nullptr || enligne->InLineType() != hiBr) {
      for (const TRect& rect : enfant->Rects()) {
        if (EstRectVideEnLigne(rect)) continue;
        if (!ARects.empty() && ARects.back().Top == rect.Top) {
          ARects.back().Right = std::max(ARects.back().Right, rect.Right);
          ARects.back().Bottom = std::max(ARects.back().Bottom, rect.Bottom);
        } else {
          ARects.push_back(rect);
        }
      }
    }
    CollecterLignes(*enfant, ARects);
  }
}

}  // namespace

TRect THtmlInLine::GetContentRect(const TRect& ABounds, TPoint AOrigin) const {
  const TSize boite = GetBoxSize(ABounds, true);
  TRect rect;
  rect.Left = AOrigin.X + GetPaddingLeft(boite.cx);
  rect.Top = AOrigin.Y + GetPaddingTop();
  rect.Right = rect.Left + boite.cx - GetPaddingRight(boite.cx);
  rect.Bottom = rect.Top + boite.cy - GetPaddingBottom();
  return rect;
}

bool THtmlInLine::CanAddChild(int32_t AType) const {
  if (FInLineType == hiText || FInLineType == hiInput) return false;
  return THtmlContent::CanAddChild(AType);
}

bool THtmlInLine::DrawNodeBorders() {
  if (!HasBorders()) return false;
  if (FDocument != nullptr && !FDocument->DrawOptions().Contient(doCalcSize)) DrawBorders();
  return true;
}

bool THtmlInLine::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  CollecterLignes(*this, ARects);
  if (ARects.empty()) ARects = FRects;
  if (ARects.empty() && FDrawBorderRect.Height() > 0) ARects.push_back(FDrawBorderRect);
  const int32_t bordure = GetMaxBorderWidth() / 2 + 1;
  const int32_t base = FBckUpDrawingRect.Width();
  for (TRect& rect : ARects) {
    rect.Left -= GetPaddingLeft(base) + bordure;
    rect.Right += GetPaddingRight(base) + bordure;
    rect.Top -= GetPaddingTop() + bordure;
    rect.Bottom += GetPaddingBottom() + bordure;
  }
  return !ARects.empty();
}

bool THtmlInLine::InheritsFontColor() const { return FInLineType != hiInput && FInLineType != hiTextArea; }

String THtmlInLine::TypeToString() const { return String(MotsHtmlInLine[FInLineType]); }

}  // namespace orv
