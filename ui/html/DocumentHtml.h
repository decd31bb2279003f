// The HTML engine's document: the root of a node tree and the state its nodes read while they are
// built, styled and drawn — zoom and canvas font ratio, colours and their theme mapping, the
// disabled and override-colour looks, the link look, line spacing, the options of the drawing under
// way, the flat list of every node, the class handler, the canvas and its shape primitives. Lists,
// cells, hints and the HTML viewer each own one document per text they show.
//
// The flat list holds every node of the tree in creation order, without owning them. The routines
// below are the only way nodes are added, moved or freed, so that the list never holds a node the
// tree freed; VerifierListePlate checks that.
//
// A node's "tobject" attribute names a program object by a key the program got from
// EnregistrerObjetNoeud: the text of a document is never turned into an address, and a key nobody
// registered finds nothing. GUI thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/DateTime.h"
#include "ui/html/BlockHtml.h"

namespace orv {

class TCanvas;
class TEntitesSgml;
class TGPGraphics;
class THtmlInLine;
class TObject;

ORV_ENUMERATION(TypeLineSpacing, uint8_t, lsTiny, lsNormal, lsLarge, lsMemo);

// The options of a drawing (bits 1 to 64 in this order): a measuring pass, the font size forced,
// compact, printing, several pages, in the viewer, the background left as it is.
ORV_ENUMERATION(TypeDrawOption, uint8_t, doCalcSize, doForceFontSize, doCompactMode, doPrintMode, doMultiPages,
                doViewerMode, doDoNotEraseBkg);
using TypeDrawOptions = KbSet<TypeDrawOption, doCalcSize, doDoNotEraseBkg>;
// What a drawing could not do: the text did not fit.
ORV_ENUMERATION(TypeDrawError, uint8_t, deNotFinished);
using TypeDrawErrors = KbSet<TypeDrawError, deNotFinished, deNotFinished>;

// Called for every "class" attribute, with the class text and the node, so that the program can
// give a class its look.
using TOnDecodeClassProc = std::function<void(StringView AClassName, THtmlContent& ANode)>;
class THtmlDocument;
class TWICImage;
class TBitmap;
// Called with the document when it is destroyed.
using TOnDestroyDocument = std::function<void(THtmlDocument& ADocument)>;
// Called once the background of a drawing is painted, with the canvas and the drawing's rectangle.
using TOnBackgroundReady = std::function<void(THtmlDocument& ADocument, TCanvas& ACanvas, const TRect& ARect)>;

// Nodes deeper than this below the document end the reading of a text: every walk of the tree
// (freeing it included) recurses, and the text comes from outside.
inline constexpr int32_t kProfondeurMaxHtml = 500;
// Nodes one text may give; the reading ends at the next one.
inline constexpr size_t kNoeudsMaxHtml = 1000000;

class THtmlDocument : public THtmlBlock {
public:
  // Zoom 1, "Arial" 8 in the window text colour, text cut with an ellipsis, enabled, theme
  // colours applied.
  THtmlDocument();
  ~THtmlDocument() override;

  String TypeToString() const override { return u"html"; }

  // Back to an empty document: no source, no node, default font and colour, enabled, no override.
  void Reset();
  const String& HTMLString() const { return FHTMLString; }
  // Reset, then keeps the source; it is read at the next PrepareDocument.
  void SetHTMLString(StringView ASource);
  void SetDefaultFont(StringView AFontName, int32_t AFontSize, TFontStyles AFontStyles);
  // Reads the source into the tree (never raises: what cannot be placed ends the reading, what was
  // built stays). Whether the document holds a node.
  bool PrepareDocument();
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  // Reads ASource after what the document holds. Whether it gave at least one node.
  bool AppendDocument(StringView ASource);

  // The pictures carried in the document's data, decoded once and shared by its nodes and by the
  // documents appended to it. Their decoded bytes count against kOctetsImagesDocument: past it a
  // picture is not decoded and shows as one that failed to load.
  struct TImagesEmbarquees {
    struct TImageDecodee {
      std::shared_ptr<TBitmap> Bmp;
      std::shared_ptr<TWICImage> Wic;
    };
    std::map<String, TImageDecodee> Images;
    int64_t Octets = 0;
  };
  static constexpr int64_t kOctetsImagesDocument = int64_t{64} << 20;
  TImagesEmbarquees& ImagesEmbarquees() { return *FImagesEmbarquees; }
  // Moves a node misplaced in a table (or a row) just before the nearest table at or above its
  // parent; without table above, frees it with its subtree. Whether it was kept.
  bool EjectTableNode(THtmlContent& ANode);
  // Whether the node is a block (an inline) whose type is in the mask (bit n: type n).
  static bool TestBlockType(const THtmlContent* ANode, uint32_t ATypes);
  static bool TestInLineType(const THtmlContent* ANode, uint32_t ATypes);
  // Writes the source as UTF-8 lines ended by LF; the file is replaced whole or left as it was.
  void SaveToFile(const String& AFileName) const;
  // After a painting pass, outlines the drawn (and measured) rectangles of the blocks and inlines.
  void ShowDebugBorders(TCanvas& ACanvas, bool ABlocks, bool AInlines) const;

  // Around the whole document: 3 when left at -1, at the drawing's scale.
  int32_t DocMargin() const { return RealDPISize(FDocMargin == -1 ? 3 : FDocMargin); }
  void SetDocMargin(int32_t AMargin) { FDocMargin = AMargin; }
  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  const TEntitesSgml& EntitesHtml() const { return *FEntitesHtml; }
  const String& PlainText() const { return FPlainText; }
  void SetPlainText(StringView AText) { FPlainText = AText; }
  TDateTime PrepareTime() const { return FPrepareTime; }
  TDateTime LastDrawingTime() const { return FDrawingTime; }
  void SetLastDrawingTime(TDateTime ATime) { FDrawingTime = ATime; }
  bool DocumentLoaded() const { return FLoaded; }
  void SetDocumentLoaded(bool ALoaded) { FLoaded = ALoaded; }
  bool WordsSelected() const { return FWordsSelected; }
  void SetWordsSelected(bool ASelected) { FWordsSelected = ASelected; }
  void SetOnDestroy(TOnDestroyDocument AHandler) { FOnDestroy = std::move(AHandler); }
  const TOnBackgroundReady& OnBackgroundReady() const { return FOnBackgroundReady; }
  void SetOnBackgroundReady(TOnBackgroundReady AHandler) { FOnBackgroundReady = std::move(AHandler); }
  // Pagination: the height of each page, in pixels, which painting with doMultiPages needs (the
  // printing sets it from the measured cuts); the page painted next.
  const std::vector<int32_t>& PageHeights() const { return FPageHeights; }
  void SetPagesHeights(std::vector<int32_t> AHeights) { FPageHeights = std::move(AHeights); }
  int32_t PageIndex() const { return FPageIndex; }
  // The page height a measuring pass with doMultiPages cuts at.
  int32_t PageSize() const { return FPageSize; }
  void SetPageSize(int32_t ASize) { FPageSize = ASize; }
  // The tops of the lines that crossed a page bottom in the last measuring pass with doMultiPages.
  std::vector<int32_t> SuggestedCuts() const { return FSuggestedCuts; }

  float ZoomFactor() const { return FZoomFactor; }
  // Values outside 0.25 to 8 are ignored; one within 0.1 of a whole number is that number.
  void SetZoomFactor(float AZoom);
  // Pixels per inch of the canvas drawn on / 96, by which lengths in "pt" and "px" are scaled.
  double CanvasFontRatio() const { return FCnvsFontRatio; }
  void SetCanvasFontRatio(double ARatio) { FCnvsFontRatio = ARatio; }
  bool CouleursAuto() const { return FCouleursAuto; }
  // Also empties the document (Reset): its nodes took their colours from the old setting.
  void SetCouleursAuto(bool AAuto);
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType AType) { FUrlType = AType; }
  bool VCLEnabled() const { return FVClEnabled; }
  void SetVCLEnabled(bool AEnabled) { FVClEnabled = AEnabled; }
  // When not 0, every node's text takes it.
  void SetOverrideFontColor(TColor AColor) { FOverrideFtClr = AColor; }
  TColor OverrideFontColor() const { return FOverrideFtClr; }
  TypeLineSpacing LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(TypeLineSpacing ASpacing) { FLineSpacing = ASpacing; }
  // The pixels between lines, which the layout derives from LineSpacing.
  int32_t LineSpacingPx() const { return FLineSpacingPx; }
  void SetLineSpacingPx(int32_t APixels) { FLineSpacingPx = APixels; }
  // The line spacing at the drawing's scale, at least one pixel before scaling: the widest border
  // an inline node may draw.
  int32_t LineSpacingPixels() const { return RealDPISize(std::max(1, FLineSpacingPx)); }
  // Nothing has been placed yet on the line the layout is filling.
  bool FirstOfTheLine() const { return FFirstOfTheLine; }
  void SetFirstOfTheLine(bool AFirst) { FFirstOfTheLine = AFirst; }
  // The pen moves to AX; the largest x reached follows it.
  static void SetPenX(TPoint& APen, int32_t AX, int32_t& AMaxX) {
    APen.X = AX;
    AMaxX = std::max(AMaxX, AX);
  }
  TypeDrawOptions DrawOptions() const { return FDrawOptions; }
  void SetDrawOptions(TypeDrawOptions AOptions) { FDrawOptions = AOptions; }
  const TOnDecodeClassProc& OnDecodeClass() const { return FOnDecodeClass; }
  void SetOnDecodeClass(TOnDecodeClassProc AHandler) { FOnDecodeClass = std::move(AHandler); }
  // The canvas of the drawing under way, borrowed; nil outside a drawing.
  TCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TCanvas* ACanvas) { FCanvas = ACanvas; }
  // Every node of the tree, in creation order.
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  // Names the tree as it stands: it changes whenever nodes may have been freed (the tree emptied or
  // a node freed), and no two trees of any documents ever share one. Whoever keeps a node's address
  // checks it first: a new node may lie at a freed one's address.
  uint64_t VersionArbre() const { return FVersionArbre; }

  // The theme's form of a colour (unchanged without theme colours): the primaries, text, link and
  // grey text colours to the theme's; any colour to the highlight text of a selected document.
  TColor CouleurTheme(TColor AColor) const;
  // The frame of disabled controls and the text of disabled documents.
  TColor CouleurFondDesactive() const;
  TColor CouleurTexteDesactive() const;
  // The background of windows (document, text fields, lists).
  TColor CouleurFenetre() const;
  // The outline and background of a chip button, and the text of controls.
  TColor CouleurCadreSurvolPastille() const;
  TColor CouleurFondPastille() const;
  TColor CouleurTexteDocument() const;

  // Measures (doCalcSize) or paints the document in ARect and answers the rectangle used: ARect's
  // top-left, right at the largest x reached and bottom at the last position, plus the document
  // margin. The source is read first when it was not. deNotFinished in AErrors: the source gave no
  // node, the document did not fit, or a page cut ended the drawing (doMultiPages: each call paints
  // the next page). The canvas's tools are as they were when it returns, also when it raises (the
  // two paging errors: no page heights, a cut past the largest height).
  TRect Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors);

  // Paints ANode again in place on ACanvas (the canvas of the last painting), from the line state
  // and area it saved during that painting: after a change of state (hover, a box checked). Nothing
  // when the node was not painted inside the drawing's area. The canvas's tools come back as they
  // were.
  void ReDrawNode(TCanvas& ACanvas, THtmlContent& ANode);

  // After a drawing, the node under the point: an input or select first, then a text area, an
  // inline, a block (its outer box), the latest and innermost first; else the document itself when
  // the point is in it. False and nil when the document is not ready or nothing is there.
  bool HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent);
  // The latest block of one of those tags with a drawn rectangle holding the point.
  bool HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock);
  // The latest inline of one of those tags whose zone (ZoneRect) holds the point.
  bool HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes, THtmlInLine*& AHtmlInLine);
  // Every block and every inline under the point, in the order of the flat list: a node without
  // drawn rectangle is tested with its zone.
  void GetContentsAt(TPoint APt, std::vector<THtmlBlock*>& ABlocks, std::vector<THtmlInLine*>& AInlines);
  // The link enclosing ANode up to its first block; nil when there is none.
  static THtmlInLine* GetAHrefParent(THtmlContent* ANode);
  // The texts of the runs of ANode and its descendants, depth first.
  static String GetNodeText(const THtmlContent* ANode);

  // Reads the source again (earlier highlights and layout go) and highlights every occurrence of
  // each word in the text runs: the run is cut before and after it and the occurrence moves into a
  // new span of the highlight colours. Words and texts compare upper-cased unless ssCaseSensitive,
  // without accents unless ssDiacriticsSensitive; the span holds the characters as the text writes them. An empty
  // word finds nothing. Answers the spans made, which the document owns (the caller redraws it);
  // WordsSelected tells whether there is any.
  std::vector<THtmlInLine*> SearchWords(const std::vector<String>& AWords, TypeSearchSensitives ASearchSensitives);
  // The document as text: the runs' texts one after the other once it is read (AForceDecode reads
  // it first); else the source with each tag a blank and its entities decoded. Kept until the
  // source changes. AFiltrerIndentations: every run of blanks, tabs, line breaks and no-break
  // spaces becomes its last character, and a leading run goes unless it is the whole text.
  String ToPlainText(bool AForceDecode, bool AFiltrerIndentations);

  // What a layout reached: whether every node was placed, the pen where it stopped (its y is the
  // top of the line under way), the height of that line and the largest x reached.
  struct TResultatMiseEnPage {
    bool Complete = false;
    TPoint Pen;
    int32_t LineHeight = 0;
    int32_t MaxX = 0;
  };
  // Lays the document out in ARect (the drawing's rectangle less the document margin) on ACanvas
  // with AOptions: measures only with doCalcSize, else places and paints. The layout state of the
  // drawing (pen, line, lists, current nodes) starts afresh, and so do every node's drawn
  // rectangles, border rectangle and visibility. The drawing entry wraps it; the document's canvas
  // and options are put back as they were when it ends.
  TResultatMiseEnPage LayoutDocument(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions);
  // The height of the line under way, the controls' extra room included. With nothing on the line
  // yet, the style of the node laid out is put on the canvas first; raises EContentException
  // "Null content !" when there is none.
  int32_t CurrentLineHeight();
  // The area of the whole drawing (the drawing's rectangle less the document margin).
  const TRect& DestRect() const { return FDestRect; }
  // The height of "M" in the document's font, set when the layout starts.
  int32_t DefaultCharHeight() const { return FDefaultCharHeight; }

  // The size of a form control (input) holding AText in the canvas font of the drawing under way,
  // its paddings apart: the explicit size, else "size" widths of "M", else the text's width, with
  // its picture and the least width of its kind. Sets the node's picture width. (0, 0) outside a
  // drawing.
  TSize InputSize(THtmlInLine& ANode, const TRect& ARect, StringView AText);

  // The shape primitives of the nodes' borders, on the canvas of the drawing under way.
  void Rectangle(const TRect& ARect);
  // Filled at the opacity AAlpha (0: opaque) when drawn anti-aliased.
  void Ellipse(const TRect& ARect, uint8_t AAlpha = 0);
  void RoundRectangle(const TRect& ARect, int32_t ARadius);
  void Line(TPoint APoint1, TPoint APoint2);

  // Appends ANode to AParent's children and to the flat list, with this document as its own.
  THtmlContent& AjouterNoeud(THtmlContent& AParent, std::unique_ptr<THtmlContent> ANode);
  // Frees the node and its subtree, taking them out of the flat list first. Not the document.
  void LibererNoeud(THtmlContent& ANode);
  // Moves the node (with its subtree) under ANewParent, before its child of index AIndex (at the
  // end when past them); the flat list keeps its order. The node keeps its style.
  void DeplacerNoeud(THtmlContent& ANode, THtmlContent& ANewParent, size_t AIndex);
  // Frees the whole tree and empties the flat list.
  void ViderArbre();
  // Empty when the flat list holds exactly the nodes of the tree, each once, each of this
  // document, each the child of its parent; else what is wrong, for the tests and the debuggers.
  String VerifierListePlate() const;

  // The key under which a node's "tobject" attribute finds the object (written in hexadecimal in
  // the HTML the program builds). The object is borrowed: it outlives the document.
  uint64_t EnregistrerObjetNoeud(TObject& AObject);
  // The object registered under the key; nil for a key nobody registered.
  TObject* ObjetNoeud(uint64_t AKey) const;

private:
  friend struct SondeNoeudHtml;
  // A table's manager lays its cells out with the document's routines.
  friend class TTableManager;

  // The layout: one routine a node kind, each given the area the node may use (ARect), the pen
  // (APos, its y the top of the line under way) and the largest x reached (AMaxX), each answering
  // false when the node did not fit (the caller then stops). With doCalcSize they only measure.
  bool LayoutNode(THtmlContent& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX, bool ARedraw);
  bool LayoutChildren(THtmlContent& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LancerRoutineBloc(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LancerRoutineEnLigne(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void ApplyNodeStyle(THtmlContent& ANode);
  int32_t NodeFontSize(THtmlContent& ANode);
  bool NewLine(const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool EnsureLineStart(const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void ResetLine();
  // Single page: the box does not fit when its bottom passes the area's. Several pages: a box
  // crossing the page bottom is cut there (a measure notes the cut, painting ends the page with
  // EMultiPageException); nothing overflows.
  bool CheckOverflow(int32_t ATop, int32_t ABottom, const TRect& ARect);
  // The paging state before the children are laid out; raises the two paging errors.
  void PreparerPagination(TPoint& APen);
  // The anti-aliased graphics of the drawing, when the program allows them and it is not printing.
  bool AvecGraphics() const;
  static void ExtendMaxRight(const TRect& ARect, const TRect& AInner, int32_t AInnerMax, int32_t& AMaxX);
  void MarkNotFullyVisible(THtmlContent& ANode);
  bool Mesure() const { return FDrawOptions.Contient(doCalcSize); }
  // The line and list state a measuring run changes and the painting run after it must start from
  // again, so that both place the same lines.
  struct TEtatMiseEnPage {
    int32_t LineSize, IncreaseTop, IncreaseBottom;
    bool FirstOfTheLine, TextHappened, IgnoreSpace;
    THtmlBlock* LastBlock;
    THtmlBlock* CurrentUlOl;
    bool OlSequence;
    int32_t LiCounter, LiLeftSpace, LiIndent;
  };
  TEtatMiseEnPage SauverEtat() const;
  void RestaurerEtat(const TEtatMiseEnPage& AEtat);
  // The block of the inline laid out, when its lines are shifted or spread.
  THtmlBlock* BlocAligneCourant() const;

  // Blocks (MiseEnPageBlocsHtml.cpp).
  void BeginBlockRects(THtmlContent& ANode, const TRect& ARect, TPoint APos);
  void EndBlockRects(THtmlContent& ANode, const TRect& ARect, const TRect& AInner, TPoint& APos, int32_t& AMaxX);
  // A block with a background: its content measured first, then the border box filled and the
  // content painted over it. ALayout lays the content out from the pen it is given.
  bool AvecFond(THtmlContent& ANode, const TRect& ARect, const TRect& AInner, TPoint& APos, int32_t& AMaxX,
                const std::function<bool(TPoint&, int32_t&)>& AContenu);
  bool ParagraphStart(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool ParagraphEnd(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutDivision(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutHeading(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutBlockquote(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutCaption(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutTableBlock(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutList(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutListItem(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void PaintListMarker(THtmlBlock& AItem, int32_t AMarqueur, int32_t ATop, int32_t AHauteurLigne);
  bool LayoutFieldSet(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);

  // Inlines (MiseEnPageEnLigneHtml.cpp).
  bool LayoutInlineContainer(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutText(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutRotatedText(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  enum class TPlacementMorceau : uint8_t { Echec, Place, FinDuRun };
  TPlacementMorceau PlaceChunk(THtmlInLine& ANode, StringView AChunk, unsigned AFormat, const TRect& ARect,
                               TPoint& APos, int32_t& AMaxX, bool& ANouvelleLigne);
  bool LayoutBreak(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutRule(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutImage(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutPictogram(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);

  // Form controls (ControlesHtml.cpp).
  bool LayoutInput(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutSelect(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool LayoutTextArea(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  // A control whose rectangle passes the area's right edge: the line state as it was before the
  // control, a new line, the controls' extra heights raised again. False when the control cannot go
  // on a new line (the node is then not fully visible).
  bool ControleALaLigne(THtmlInLine& ANode, const TEtatMiseEnPage& AEtat, int32_t AHautExtra, int32_t ABasExtra,
                        const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void DrawInputCaption(const TRect& ARect, StringView AText);
  // Pen moved right by AWidth; when that passes the area's right edge and the pen is not at its
  // left edge, a new line first (false when it fails).
  bool AvancerCote(int32_t AWidth, const TRect& ARect, TPoint& APos, int32_t& AMaxX);

  // The source without its declarations and comments, each "<!" to its first ">".
  static String SupprimerDeclarations(StringView ASource);

  class TLecteur;

  String FHTMLString;
  std::shared_ptr<TImagesEmbarquees> FImagesEmbarquees = std::make_shared<TImagesEmbarquees>();
  String FPlainText;
  const TEntitesSgml* FEntitesHtml;
  int32_t FDocMargin = -1;
  TJeuxCouleurs FJeuCouleur;
  TDateTime FPrepareTime = 0;
  TDateTime FDrawingTime = 0;
  bool FLoaded = false;
  bool FWordsSelected = false;
  TOnDestroyDocument FOnDestroy;
  TOnBackgroundReady FOnBackgroundReady;
  std::vector<int32_t> FPageHeights;
  int32_t FPageIndex = 0;
  int32_t FPageSize = 0;
  int32_t FLastPageY = 0;
  int32_t FSumTopPages = 0;
  bool FPageBreak = false;
  std::vector<int32_t> FSuggestedCuts;
  TypeDrawOptions FMPOptions;
  // The options of the last painting, which redrawing one node paints with again.
  TypeDrawOptions FOptionsDernierDessin;
  std::unique_ptr<TGPGraphics> FGraphics;
  // Tests: every look-up of the reader is also made by walking the flat list back; the
  // differences are counted.
  bool FControlerListesOuvertes = false;
  size_t FEcartsListesOuvertes = 0;
  float FZoomFactor = 1.0f;
  double FCnvsFontRatio = 1.0;
  bool FCouleursAuto = true;
  TypeUrlType FUrlType = utDefault;
  bool FVClEnabled = true;
  TColor FOverrideFtClr = 0;
  TypeLineSpacing FLineSpacing = lsNormal;
  int32_t FLineSpacingPx = 0;
  bool FFirstOfTheLine = true;
  TypeDrawOptions FDrawOptions;
  std::vector<THtmlContent*> FFlatChildNodes;
  uint64_t FVersionArbre = 0;
  TOnDecodeClassProc FOnDecodeClass;
  TCanvas* FCanvas = nullptr;
  std::map<uint64_t, TObject*> FObjetsNoeuds;

  // The layout state of one drawing.
  TRect FDestRect;
  TSize FCurrTxtSize;  // a blank of the current font: its width, and the text height
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0;
  int32_t FIncreaseLineInputBottom = 0;
  bool FTextHappened = false;
  bool FIgnoreSpace = false;
  bool FSizeOverflow = false;
  int32_t FCurrentCut = 0;
  THtmlContent* FCurrContent = nullptr;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  THtmlBlock* FCurrentUlOl = nullptr;
  bool FOlSequence = false;
  int32_t FLiCounter = 0;
  int32_t FLiLeftSpace = 0;
  int32_t FLiIndent = 0;
  int32_t FDefaultCharHeight = 0;
  // Counts the layouts: a table measures each cell once per width within one.
  uint64_t FPasseMiseEnPage = 0;
  int32_t FComponentSpace = 0;
  int32_t FButtonSpace = 0;
  int32_t FInputPadding = 0;
  int32_t FMinInputWidth = 0;
  int32_t FMinButtonWidth = 0;
  uint64_t FDerniereCleObjet = 0;
};

}  // namespace orv
