// A node of the HTML engine's tree: the base of the inline nodes, the blocks and the document that
// lists, cells, hints and the HTML viewer draw. It holds the node's computed style (fonts, colours,
// alignment, box sizes, borders, outline, margins, paddings, shadow, overflow and white-space), its
// attributes, its children and the rectangles the layout gave it; it reads the attributes and the
// inline CSS the parser hands it, inherits style from its ancestors, answers the layout's questions
// on its box and draws its borders and outline.
//
// Ownership: a node owns its children. The document also lists every node of its tree in creation
// order (its flat list, not owning); every structural edit — adding, removing, moving, freeing a
// subtree — goes through the document's routines, which keep both in step.
//
// Attribute and CSS texts come from the documents shown (outside input): unreadable numbers read
// as 0, unreadable colours take their defaults, and every length is kept within
// +-kLimiteLongueurHtml pixels. Nodes are built, laid out and drawn on the GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

class TObject;
class THtmlBlock;
class THtmlDocument;
class THtmlInLine;

// The keywords of "text-decoration", in the order of ValeursTextDecoration.
ORV_ENUMERATION(TypeTextDecoration, uint8_t, tdInherit, tdUnderline, tdLineThrough, tdNone);
using TypeTextDecorations = KbSet<TypeTextDecoration, tdInherit, tdNone>;

class THtmlContent {
public:
  THtmlContent();
  THtmlContent(const THtmlContent&) = delete;
  THtmlContent& operator=(const THtmlContent&) = delete;
  // Frees the children.
  virtual ~THtmlContent();

  // Colours: the background as stored; the font and frame through the document's rules and theme.
  TColor ColorBack() const { return FColors[fcsBkg]; }
  void SetColorBack(TColor AColor) { FColors[fcsBkg] = AColor; }
  TColor ColorFont() const;
  void SetColorFont(TColor AColor) { FColors[fcsFont] = AColor; }
  TColor ColorFrame() const;
  void SetColorFrame(TColor AColor) { FColors[fcsFrame] = AColor; }

  THtmlContent* Parent() const { return FParent; }
  // Attaches the node: its alignments, text angle and link target are taken from the new parent.
  void SetParent(THtmlContent* AParent);
  // The nearest block ancestor, else the document.
  THtmlBlock* ParentBlock();
  THtmlDocument* Document() const { return FDocument; }
  const std::vector<std::unique_ptr<THtmlContent>>& ChildNodes() const { return FChildNodes; }
  std::vector<TRect>& Rects() { return FRects; }
  const std::vector<TRect>& Rects() const { return FRects; }
  std::vector<TRect>& CalcRects() { return FCalcRects; }
  const std::vector<TRect>& CalcRects() const { return FCalcRects; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AWidth) { FWidth = AWidth; }
  void SetHeight(int32_t AHeight) { FHeight = AHeight; }
  void SetHeightPerCent(int32_t AHeightPerCent) { FHeightPerCent = AHeightPerCent; }
  const String& URL() const { return FURL; }
  void SetURL(StringView AURL) { FURL = AURL; }
  bool Updated() const { return FContentModified; }
  void SetUpdated(bool AUpdated) { FContentModified = AUpdated; }
  // The union of the drawn rectangles, else of the children's zones; empty without either.
  TRect ZoneRect() const;
  const String& NodeClass() const { return FClass; }
  const String& Id() const { return FId; }
  void SetId(StringView AId) { FId = AId; }
  // Stored escaped, read back with its entities decoded.
  String Title() const;
  void SetTitle(StringView ATitle);
  const String& OnClick() const { return FOnClick; }
  const String& OnMouseOver() const { return FOnMouseOver; }
  const String& OnMouseOut() const { return FOnMouseOut; }
  int32_t TextAngle() const { return FTextAngle; }
  void SetTextAngle(int32_t AAngle) { FTextAngle = AAngle; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool ASelected) { FSelected = ASelected; }
  bool FullyVisible() const { return FFullyVisible; }
  void SetFullyVisible(bool AVisible) { FFullyVisible = AVisible; }
  bool Hidden() const { return FHidden; }
  void SetHidden(bool AHidden) { FHidden = AHidden; }
  const String& FontName() const { return FftName; }
  void SetFontName(StringView AName) { FftName = AName; }
  int32_t FontSize() const { return FftSize; }
  void SetFontSize(int32_t ASize) { FftSize = ASize; }
  TFontStyles FontStyles() const { return FftStyles; }
  void SetFontStyles(TFontStyles AStyles) { FftStyles = AStyles; }
  int64_t NodeTag() const { return FNodeTag; }
  void SetNodeTag(int64_t ATag) { FNodeTag = ATag; }
  // A program object the node stands for, borrowed: found by the key the HTML gave.
  TObject* NodeData() const { return FNodeData; }
  void SetNodeData(TObject* AData) { FNodeData = AData; }
  void* ReservedDoNotUse() const { return FReserved; }
  void SetReservedDoNotUse(void* AReserved) { FReserved = AReserved; }

  // The virtual operations, in the order the subclasses override them.
  virtual int32_t GetMaxBorderWidth() const;
  virtual void SetDrawFunc() = 0;
  virtual TSize GetBoxSize(const TRect& ABounds, bool AFill) const;
  virtual TRect GetContentRect(const TRect& ABounds, TPoint AOrigin) const = 0;
  virtual int32_t GetLineHeight(int32_t ATextHeight, int32_t AExtra) const;
  virtual int32_t GetPaddingLeft(int32_t ABase) const;
  virtual int32_t GetPaddingRight(int32_t ABase) const;
  virtual int32_t GetPaddingTop() const;
  virtual int32_t GetPaddingBottom() const;
  // AType: the child's tag (an inline or block type's ordinal). Raises "Impossible d'affecter un
  // document !" without a document.
  virtual bool CanAddChild(int32_t AType) const;
  virtual bool HasBorders() const;
  // APen: where the layout draws next; AMaxX: the largest x it reached. Both may move.
  virtual bool DrawNodeBorders(TPoint& APen, int32_t& AMaxX) = 0;
  virtual bool GetBorderRects(std::vector<TRect>& ARects) const = 0;
  // AProperty: the position in ProprietesCss; AValue lower-cased. False for a property this class
  // does not handle.
  virtual bool SetStyleProperty(int32_t AProperty, StringView AValue);
  virtual void InheritStyles();
  virtual bool InheritsFontColor() const = 0;
  // AAttribute: the position in AttributsHtml; AName the property of a "style" declaration (the
  // subclasses apply the declarations of the tags that take them). Raises
  // EConvertError for a "tobject" or "tag" that is no number.
  virtual void SetAttribute(StringView AName, int32_t AAttribute, StringView AValue);
  virtual String InfosToString() const;
  // The new child, attached and listed by the document. Raises "Ajout noeud interdit !" when the
  // node takes no child; a subclass may give nil for a type it ignores.
  virtual THtmlInLine* AddInlineChild(TypeHtmlInLine AType);
  virtual String TypeToString() const = 0;
  virtual String DebugLine(bool AParentTree) const;
  virtual void DrawBorders();
  // The node's borders alone (not its outline) around ARect, with the node's pens: a table draws
  // its frame and grid lines with them.
  void DessinerBorduresSur(const TRect& ARect);

  // "<type>" CR LF for each node from the root to this one, indented three blanks a level.
  String GetDepth() const;
  // Trunc(zoom x size); the size as it is without a document.
  int32_t RealSize(int32_t ASize) const;
  // RealSize scaled by the canvas font ratio too.
  int32_t RealDPISize(int32_t ASize) const;
  int32_t GetMarginLeft(int32_t ABase) const;
  int32_t GetMarginRight(int32_t ABase) const;
  int32_t GetMarginTop() const;
  int32_t GetMarginBottom() const;
  // The height under the content: bottom padding, border and margin.
  int32_t LostBottom() const;
  void SetBordersPixels(int32_t AWidth);
  bool ClipsOverflow() const;
  bool HasExplicitHAlign() const;

  // The canvas font ratio lengths are read with (1 without a document).
  double FontRatio() const;

protected:
  friend class THtmlDocument;
  // The inline and block rules read their ancestors' style.
  friend class THtmlInLine;
  friend class THtmlBlock;
  // A table's manager sizes its cells by their style and spans.
  friend class TTableManager;
  // The tests and the HTML debuggers read the computed style through it.
  friend struct SondeNoeudHtml;

  // One declaration of a "style" attribute: the property looked up by name, the value lower-cased;
  // the subclasses say which tags take their style attribute.
  void AppliquerDeclarationStyle(StringView AName, StringView AValue);
  // A length read with the node's canvas font ratio.
  TypeParamUnit ParseLength(StringView AText, int32_t& APixels, int32_t& APercent, bool ARawNumbers) const;
  // The colour rules' last step: the document's theme mapping.
  TColor MapperCouleur(TColor AColor) const;

  // The fields, in the order the engine describes a node.
  THtmlContent* FParent = nullptr;
  bool FSelected = false;
  bool FHidden = false;
  int32_t FBorderRadius = 0;
  THtmlBlock* FParentBlock = nullptr;
  bool FOverrideFtSize = false;
  bool FFullyVisible = false;
  bool FAttrDecoded = false;
  THtmlDocument* FDocument = nullptr;
  TRect FDrawBorderRect;
  bool FInternalUse = false;
  String FId;
  String FResourceId;
  String FClass;
  String FOnClick;
  String FOnMouseOver;
  String FOnMouseOut;
  TypeVAlignment FVAlign = vaInherit;
  TypeHAlignment FHAlign = haInherit;
  int32_t FTextAngle = 0;
  TColor FBckUpBrushColor = clNone;
  TPoint FBckUpTopLeftPos;
  TRect FBckUpDrawingRect;
  int32_t FBckUpLineSize = 0;
  int32_t FBckUpIncreaseLineInputTop = 0;
  int32_t FBckUpIncreaseLineInputBottom = 0;
  bool FBckUpFirstOfTheLine = false;
  bool FBckUpIgnoreSpace = false;
  std::vector<TRect> FCalcRects;
  std::vector<TRect> FRects;
  std::vector<std::unique_ptr<THtmlContent>> FChildNodes;
  TypeBlockState FState = opened;
  TColorsArray FColors;
  TypeOlAttribute FOlAttribute = Numeric;
  TypeUlAttribute FUlAttribute = ulNone;
  TypeOverflowAttribute FOverflowAttribute = oaInherit;
  TypeTxtOverflowAttr FTxtOverflowAttribute = toaInherit;
  TypeWhiteSpace FWhiteSpace = whsInherit;
  bool FContentModified = false;
  bool FCumulDeltaFtSize = false;
  String FTitle;
  String FURL;
  int32_t FDeltaFtSize = 0;
  String FftName;
  int32_t FftSize = 0;
  TypeParamUnit FFtUnit = puNotDefined;
  TFontStyles FftStyles;
  TypeTextDecorations FTextDeco{tdInherit};
  TypeFontWeight FFontWeight = fwInherit;
  int32_t FBoldValue = 0;
  TypeFontStyle FFontStyle = ftsInherit;
  int32_t FLineHeight = 0;
  int32_t FLineHPerCent = 0;
  double FLineHFactor = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FWidthPerCent = 0;
  int32_t FHeightPerCent = 0;
  THtmlContent* FRelativeHCHeight = nullptr;
  TBorderPixels FMarginPixels{};
  TRect FMarginPerCent;
  TBorderPixels FBorderPixels{};
  TBorderColors FBorderColors{};
  TBorderStyles FBorderStyles{};
  TBorderPixels FPaddingPixels{};
  TRect FPaddingPerCent;
  TypeOnOffNot FShadowText = NotDefined;
  TSize FShadowSize;
  TColor FShadowClr = clNone;
  bool FPreStyle = false;
  TBorderColors FOutlineColors{};
  TBorderPixels FOutlinePixels{};
  TBorderStyles FOutlineStyles{};
  int64_t FNodeTag = 0;
  TObject* FNodeData = nullptr;
  void* FReserved = nullptr;
};

// The position of a keyword in one of the vocabulary's lists, for naming attributes and properties
// in the code: a misspelt name fails the build.
template <size_t N>
consteval int32_t PositionMot(const std::array<StringView, N>& AListe, StringView AMot) {
  for (size_t i = 0; i < N; ++i)
    if (AListe[i] == AMot) return static_cast<int32_t>(i);
  throw "not in the list";
}

}  // namespace orv
