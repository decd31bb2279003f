// The block node of the HTML engine: divisions and paragraphs, headings, lists and items, block
// quotes, field sets and legends, tables with their rows, cells and caption, and the head elements
// read but not drawn, by their tag. It carries the table attributes (spans, cell padding, the table
// manager) and the line information the document records while it lays out the block's lines, so
// that lines can be shifted for right and centred alignment and spread for justified text. The
// document is itself a block. GUI thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/html/NoeudHtml.h"
#include "ui/html/TableManager.h"

namespace orv {

// The document's routine that lays out and draws a block; Aucune for rows, cells (drawn by their
// table's manager), head elements and legends.
enum class TDrawHbNodeFunc : uint8_t {
  Aucune,
  Division,
  Table,
  Heading,
  List,
  ListItem,
  Blockquote,
  FieldSet,
  Caption
};

class THtmlBlock : public THtmlContent {
public:
  // One laid-out line of the block.
  struct TypeLineInfo {
    int32_t LineOffsetX = 0;    // shift of the line to the right
    int32_t WordSpacingX = 0;   // extra space between words of a justified line
    int32_t LineModulo = 0;     // pixels left by the division, one each to the first gaps
    int32_t TmpLineModulo = 0;  // what is left of LineModulo while drawing the line
  };

  explicit THtmlBlock(TypeHtmlBlock AType);
  // Frees the line information and the table manager, then the children.
  ~THtmlBlock() override;

  TypeHtmlBlock BlockType() const { return FBlockType; }
  TDrawHbNodeFunc DrawFunc() const { return FDrawFunc; }
  int32_t RowSpan() const { return FRowSpan; }
  int32_t ColSpan() const { return FColSpan; }
  int32_t CellPadding() const { return FCellPadding; }
  // The manager's layout; tlFixed before the table's first layout.
  TTableManager::TypeTableLayout TableLayout() const;
  TTableManager* TableManager() const { return FTM.get(); }
  // Created by the table's first layout.
  void SetTableManager(std::unique_ptr<TTableManager> AManager) { FTM = std::move(AManager); }

  // The new block, attached and listed by the document, with the defaults of its tag: th and
  // caption centred, headings bold and larger, field sets framed. Raises "Ajout noeud interdit !"
  // when the block takes no child.
  THtmlBlock* AddBlockChild(TypeHtmlBlock AType);

  // The tag of that name, compared exactly; false for a name that is none.
  static bool GetInLineTypeFromTag(StringView AName, TypeHtmlInLine& AType);
  static bool GetBlockTypeFromTag(StringView AName, TypeHtmlBlock& AType);

  // Line information, written by the measuring pass and read back in order while drawing.
  // Creates the list (cleared when measuring) and starts a new block: index and words 0.
  void StartLinesInfo();
  // Cleared when measuring.
  void ClearLinesInfo();
  // Records the line just laid out, ending at APosition, when the list exists. The free width is
  // measured against the right edge of the area the block's children were last laid out in (its
  // content, paddings taken off once), else against AArea's. ALastInline: the line's last node (nil
  // for none).
  void AddLineInfo(const THtmlContent* ALastInline, const TRect& AArea, TPoint APosition);
  // The area the block's children are being laid out in (the document notes it).
  void NoterZoneLignes(const TRect& AZone) { FDroiteLignes = AZone.Right; }
  // The next line's offset (its other members 0; zeros past the end); the document is then at the
  // start of a line.
  TypeLineInfo NextLineInfo();
  // Every line's modulo back to its first value, for drawing the lines again.
  void ResetLinesModulo();
  const std::vector<TypeLineInfo>* LinesInfo() const { return FLinesInfo.get(); }
  int32_t WordsCount() const { return FWordsCount; }
  void SetWordsCount(int32_t ACount) { FWordsCount = ACount; }
  bool EndingBlock() const { return FEndingBlock; }
  void SetEndingBlock(bool AEnding) { FEndingBlock = AEnding; }
  bool OffsetNextInline() const { return FOffsetNextInline; }
  void SetOffsetNextInline(bool AOffset) { FOffsetNextInline = AOffset; }
  TRect& BkpLinesRect() { return FBkpLinesRect; }

  // A cell directly in its table: at most half the table's.
  int32_t GetMaxBorderWidth() const override;
  void SetDrawFunc() override;
  // Inside the margins, paddings and border, with the box the block takes in the bounds; a block
  // that clips its overflow ends with its box, the others with the bounds.
  TRect GetContentRect(const TRect& ABounds, TPoint AOrigin) const override;
  // Cells add their table's cell padding.
  int32_t GetPaddingLeft(int32_t ABase) const override;
  int32_t GetPaddingRight(int32_t ABase) const override;
  int32_t GetPaddingTop() const override;
  int32_t GetPaddingBottom() const override;
  // When it has borders, drawn unless the document is only measuring.
  bool DrawNodeBorders(TPoint& APen, int32_t& AMaxX) override;
  // The border rectangle the layout set, else the first drawn rectangle of a table, row or cell and
  // the second of any other block.
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  // Also line-height, list-style-type and transform.
  bool SetStyleProperty(int32_t AProperty, StringView AValue) override;
  // Tables, rows and cells then take their colours and their table's cell padding.
  void InheritStyles() override;
  bool InheritsFontColor() const override { return true; }
  void SetAttribute(StringView AName, int32_t AAttribute, StringView AValue) override;
  String TypeToString() const override;
  // A table with a manager adds its layout.
  String DebugLine(bool AParentTree) const override;
  // A field set is framed around its legend.
  void DrawBorders() override;

protected:
  // The layout reads and rewinds the line information as it goes; a table's manager reads the spans
  // of its cells and limits them to its grid.
  friend class THtmlDocument;
  friend class TTableManager;

  bool EstCellule() const { return FBlockType == hbTd || FBlockType == hbTh; }
  void DessinerCadreFieldSet(int32_t ALargeur);

  TDrawHbNodeFunc FDrawFunc = TDrawHbNodeFunc::Aucune;
  TypeHtmlBlock FBlockType;
  int32_t FRowSpan = 0;
  int32_t FColSpan = 0;
  int32_t FCellPadding = 1;
  std::unique_ptr<TTableManager> FTM;
  std::unique_ptr<std::vector<TypeLineInfo>> FLinesInfo;
  size_t FLinesIndex = 0;
  TRect FBkpLinesRect;
  bool FOffsetNextInline = false;
  int32_t FWordsCount = 0;
  bool FEndingBlock = false;
  // The right edge of the children's area; unset until they are laid out.
  std::optional<int32_t> FDroiteLignes;
};

}  // namespace orv
