// The inline node of the HTML engine: text runs, links, emphasis, line breaks and rules, form
// controls drawn by the engine (inputs, selects, options, text areas), images and pictograms, by
// their tag. It carries the node's text and value, the pictures decoded from the HTML or taken from
// the program's resources, the state of its control and the description of its pictogram; the
// document lays it out and draws it with the routine the node names.
//
// Pictures come from the HTML only as Base64 data behind one of the data prefixes (no file and no
// address is ever loaded), bounded before decoding and by the picture limits of the platform;
// anything that does not decode leaves the node without picture, silently. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "ui/html/NoeudHtml.h"

namespace orv {

class TBitmap;
class TJPEGImage;
class TKBPngImage;
class TWICImage;

// The document's routine that lays out and draws an inline node; Aucune until the node is attached.
enum class TDrawHiNodeFunc : uint8_t {
  Aucune,
  InlineContainer,
  Text,
  Break,
  Rule,
  Input,
  Select,
  TextArea,
  Image,
  Pictogram
};

// The longest Base64 text of an embedded picture that is decoded (16 MiB of characters).
inline constexpr size_t kLongueurMaxImageEmbarquee = size_t{16} << 20;

class THtmlInLine : public THtmlContent {
public:
  // Glyph 0, no picture, enabled, unchecked, writable, no outline, up to 1024 characters.
  explicit THtmlInLine(TypeHtmlInLine AType);
  // Frees the pictures it owns (the cached PNG belongs to the image cache).
  ~THtmlInLine() override;

  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType AUrlType) { FUrlType = AUrlType; }
  TDrawHiNodeFunc DrawFunc() const { return FDrawFunc; }
  std::vector<String>& TextArray() { return FTextArray; }
  const String& Name() const { return FName; }
  bool IsReadOnly() const { return FReadOnly; }
  int32_t MaxLength() const { return FMaxLength; }
  int32_t Rows() const { return FRows; }
  int32_t Cols() const { return FCols; }
  int32_t InputSize() const { return FInputSize; }
  int32_t InputGraphicWidth() const { return FInputGraphicWidth; }
  void SetInputGraphicWidth(int32_t AWidth) { FInputGraphicWidth = AWidth; }
  // The mouse is over the node (set by the viewer).
  bool Over = false;

  // The value cut to MaxLength characters (the whole value when MaxLength <= 0).
  const String& Value() const;
  // The setters below change inputs only, and only to a different value; the node is then marked
  // updated so that the document redraws it.
  void SetValue(StringView AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AChecked);
  // Also true when the document is disabled.
  bool Disabled() const;
  void SetDisabled(bool ADisabled);
  bool Down() const { return FDown; }
  void SetDown(bool ADown);
  // The plain text of the node by its type: a span's descendants', a run's, select's or option's
  // own, a text area's with its lines ending in CR LF; empty for the others.
  String ClearText() const;
  // A span gives the text to its first text run; a run or a select keeps it without tabs and line
  // breaks and with single blanks; a text input takes it as its value; a text area's children are
  // replaced by one run holding it.
  void SetClearText(StringView AText);

  // The pictures: the cached PNG (borrowed), else the resource's JPEG, else a bitmap, else the
  // picture decoded from PNG, JPEG, GIF or TIFF data; nil when the node has none.
  const TKBPngImage* Png() const { return FPng; }
  const TJPEGImage* Jpg() const { return FJpg.get(); }
  const TBitmap* Bmp() const { return FBmp.get(); }
  const TWICImage* WicImg() const { return FWicImg.get(); }

  // The descriptor the pictogram is drawn from. AForSelection: the sign in the canvas's font colour
  // and no background, as on a selected row.
  TypeInfoChar GetInfoChar(bool AForSelection) const;

  // Limited to the document's line spacing.
  int32_t GetMaxBorderWidth() const override;
  void SetDrawFunc() override;
  // A text area: cols and rows times the size of "M" in the canvas font.
  TSize GetBoxSize(const TRect& ABounds, bool AFill) const override;
  // Inside the node's paddings, at the origin, with the box the node takes in the bounds.
  TRect GetContentRect(const TRect& ABounds, TPoint AOrigin) const override;
  // A text area's lines are as high as its text.
  int32_t GetLineHeight(int32_t ATextHeight, int32_t AExtra) const override;
  // Text runs and inputs take no child.
  bool CanAddChild(int32_t AType) const override;
  // Only phrase tags, pre, images and pictograms draw borders.
  bool HasBorders() const override;
  // When it has borders: drawn unless the document is only measuring, then 2 pixels of room after.
  bool DrawNodeBorders(TPoint& APen, int32_t& AMaxX) override;
  // The lines the node's descendants were drawn on (one rectangle a line), else its own drawn
  // rectangles, else its border rectangle; each grown by the paddings, half the border and 1.
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  // Then, without a background, the nearest inline ancestor's up to the first block (a pictogram
  // looks up to the document).
  void InheritStyles() override;
  // Inputs and text areas keep their own text colour.
  bool InheritsFontColor() const override;
  void SetAttribute(StringView AName, int32_t AAttribute, StringView AValue) override;
  String InfosToString() const override;
  // A text area takes text runs only: any other type gives nil, without error.
  THtmlInLine* AddInlineChild(TypeHtmlInLine AType) override;
  String TypeToString() const override;
  String DebugLine(bool AParentTree) const override;

protected:
  friend class THtmlContent;
  friend class THtmlDocument;
  friend struct SondeNoeudHtml;

  // "src": the picture carried as Base64 data behind a data prefix; anything else is ignored.
  void LireImageEmbarquee(StringView AValue);
  // "resourceid": the program's PNG, JPEG or bitmap resource of that name. Raises when the program
  // registered no image cache.
  void LireImageRessource(StringView ANom);
  void LibererImages();
  // The stored plain texts of the inline descendants, depth first.
  void AjouterTextesDescendants(String& ATexte) const;
  // Underline and link colour from the link look; "#..." targets in the disabled text colour.
  void StylerLien();

  String FValue;
  mutable String FMaxLValue;
  mutable bool FMaxLValueValide = false;
  TDrawHiNodeFunc FDrawFunc = TDrawHiNodeFunc::Aucune;
  String FClearText;
  std::vector<String> FTextArray;
  TypeHtmlInLine FInLineType;
  TypeInputAttribute FInputAttribute = iaText;
  TypeUrlType FUrlType = utDefault;
  bool FDown = false;
  bool FChecked = false;
  bool FDisabled = false;
  String FName;
  std::shared_ptr<TWICImage> FWicImg;
  TKBPngImage* FPng = nullptr;
  std::unique_ptr<TJPEGImage> FJpg;
  std::shared_ptr<TBitmap> FBmp;
  int32_t FInputGraphicWidth = 0;
  int32_t FRows = 0;
  int32_t FCols = 0;
  bool FReadOnly = false;
  int32_t FMaxLength = 1024;
  int32_t FInputSize = 0;
  TypeCodeChar FPiktCode = 0;
  TypePiktFontSuperposition FPiktSuperPos = fsNone;
  TypePiktFontColor FPiktSupClr = fcNone;
  String FPiktStateText;
  bool FPiktDetourForce = false;
  TColor FPiktDetourColor = clNone;
  bool FPiktFontRondBlancEnDessous = false;
  TypeCodeChar FFullFrmPiktCode = 0;
  TypePiktFontColor FFullFrmPiktClr = fcNone;
  TypePiktFontRatio FFullFrmPiktRatio = rGrand;
  bool FFullFrmDetour = false;
};

}  // namespace orv
