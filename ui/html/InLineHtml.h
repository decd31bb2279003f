// The inline node of the HTML engine: text runs, links, emphasis, line breaks and rules, form
// controls, images and pictograms, by their tag. Here the tag, the link look and the base rules the
// tree needs (which types take children, inherit the font colour, frame what); the text, controls,
// images and pictograms an inline node carries come with the inline layout. GUI thread only.
#pragma once

#include "ui/html/NoeudHtml.h"

namespace orv {

class THtmlInLine : public THtmlContent {
public:
  explicit THtmlInLine(TypeHtmlInLine AType) : FInLineType(AType) {}

  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType AUrlType) { FUrlType = AUrlType; }

  // The document draws inline nodes with the routines of its layout.
  void SetDrawFunc() override {}
  // Inside the node's paddings, at the origin, with the box the node takes in the bounds.
  TRect GetContentRect(const TRect& ABounds, TPoint AOrigin) const override;
  // Text runs and inputs take no child.
  bool CanAddChild(int32_t AType) const override;
  // When it has borders, drawn unless the document is only measuring.
  bool DrawNodeBorders() override;
  // The lines the node's descendants were drawn on (one rectangle a line), else its own drawn
  // rectangles, else its border rectangle; each grown by the paddings, half the border and 1.
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  // Inputs and text areas keep their own text colour.
  bool InheritsFontColor() const override;
  String TypeToString() const override;

protected:
  friend class THtmlContent;

  TypeHtmlInLine FInLineType;
  TypeUrlType FUrlType = utDefault;
};

}  // namespace orv
