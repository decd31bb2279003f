// The block node of the HTML engine: divisions and paragraphs, headings, lists and items, block
// quotes, field sets, tables with their rows, cells and caption, and the head elements read but not
// drawn, by their tag. Here the tag, the cell padding and the base rules the tree needs (content
// rectangle, the rectangle framed by the borders); the tag defaults, tables and line information
// come with the block layout. GUI thread only.
#pragma once

#include "ui/html/NoeudHtml.h"

namespace orv {

class THtmlBlock : public THtmlContent {
public:
  explicit THtmlBlock(TypeHtmlBlock AType) : FBlockType(AType) {}

  TypeHtmlBlock BlockType() const { return FBlockType; }

  // The document draws blocks with the routines of its layout.
  void SetDrawFunc() override {}
  // Inside the margins, paddings and border, with the box the block takes in the bounds; a block
  // that clips its overflow ends with its box, the others with the bounds.
  TRect GetContentRect(const TRect& ABounds, TPoint AOrigin) const override;
  // When it has borders, drawn unless the document is only measuring.
  bool DrawNodeBorders() override;
  // The border rectangle the layout set, else the first drawn rectangle of a table, row or cell and
  // the second of any other block.
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  bool InheritsFontColor() const override { return true; }
  String TypeToString() const override;

protected:
  TypeHtmlBlock FBlockType;
  int32_t FCellPadding = 1;
};

}  // namespace orv
