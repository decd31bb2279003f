/*
 * Answers the layout's questions about one node of the HTML tree (colours, box, margins, line
 * height), creates its inline children and describes it as text for debugging. RealSize and
 * RealDPISize turn stored sizes into drawing pixels with the document's zoom; a node without a
 * document works with the raw values. A new inline child is attached by SetParent, given its
 * document and its tag's default style, then handed to the document, which must therefore be set
 * first. Lookups that depend on ancestors climb the FParent links. In the margin, padding and box
 * rules a size of 0 means "not set".
 */
#include "ui/html/NoeudHtml.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/Chaines_Html.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/LongueursHtml.h"

namespace orv {
namespace {

// Trunc, kept within the 32-bit range.
int32_t TronquerEntierNoeud(double AValeur) {
  // NaN has to leave first: clamp would let it through, and converting it to an integer is
  // undefined.
  if (std::isnan(AValeur)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // Clamping before the cast keeps the conversion defined for huge values; trunc rounds towards
  // zero, so -2.7 gives -2.
  return static_cast<int32_t>(std::trunc(std::clamp(AValeur, kMin, kMax)));
}

// Percents of a length, kept within the bound of lengths read: a percent of a zoomed size may
// reach far past it.
int32_t Pourcentage(int32_t APourcent, int32_t ABase) {
  // The product is taken in 64 bits, so a large base cannot overflow it. The integer division
  // drops the fraction: 33 percent of 50 gives 16.
  return BornerLongueurHtml(static_cast<double>(int64_t{APourcent} * ABase / 100));
}

bool EstRectVideNoeud(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

// The union of two rectangles, an empty one counting for nothing.
TRect UnirRects(const TRect& AA, const TRect& AB) {
  // Two empty rectangles give a zeroed one, so the coordinates of a degenerate rectangle never
  // leak into the union.
  if (EstRectVideNoeud(AA)) return EstRectVideNoeud(AB) ? TRect{} : AB;
  if (EstRectVideNoeud(AB)) return AA;
  return TRect{std::min(AA.Left, AB.Left), std::min(AA.Top, AB.Top), std::max(AA.Right, AB.Right),
               std::max(AA.Bottom, AB.Bottom)};
}

// "Name[left,top,right,bottom]" when the four values are not all 0.
void AjouterCotes(std::vector<String>& AElements, StringView ANom, int32_t ALeft, int32_t ATop, int32_t ARight,
                  int32_t ABottom) {
  if (ALeft == 0 && ATop == 0 && ARight == 0 && ABottom == 0) return;
  AElements.push_back(Format(u"%s[%d,%d,%d,%d]", {ANom, ALeft, ATop, ARight, ABottom}));
}
void AjouterCotes(std::vector<String>& AElements, StringView ANom, const TBorderPixels& ACotes) {
  AjouterCotes(AElements, ANom, ACotes[bLeft], ACotes[bTop], ACotes[bRight], ACotes[bBottom]);
}
void AjouterCotes(std::vector<String>& AElements, StringView ANom, const TRect& ARect) {
  AjouterCotes(AElements, ANom, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
}

}  // namespace

// clNone and psClear mark borders and outlines that no style has set yet.
THtmlContent::THtmlContent() {
  FColors = ViderCouleursHtml();
  DefinirBorduresCouleurs(FBorderColors, clNone, clNone, clNone, clNone);
  DefinirBorduresStyles(FBorderStyles, psClear, psClear, psClear, psClear);
  DefinirBorduresCouleurs(FOutlineColors, clNone, clNone, clNone, clNone);
  DefinirBorduresStyles(FOutlineStyles, psClear, psClear, psClear, psClear);
}

THtmlContent::~THtmlContent() = default;

// The first rule that applies wins: disabled document, selection, the document's override, the
// node's own colour, the document's colour. The result then goes through the theme. An override of
// 0 counts as none. Without a document the stored colour is returned unmapped.
TColor THtmlContent::ColorFont() const {
  if (FDocument == nullptr) return FColors[fcsFont];
  TColor couleur;
  if (!FDocument->VCLEnabled())
    couleur = FDocument->CouleurTexteDesactive();
  else if (FSelected)
    couleur = clHighlightText;
  else if (FDocument->OverrideFontColor() != 0)
    couleur = FDocument->OverrideFontColor();
  else if (FColors[fcsFont] != clNone)
    couleur = FColors[fcsFont];
  else
    couleur = FDocument->FColors[fcsFont];
  return FDocument->CouleurTheme(couleur);
}

// Unlike the font colour, an unset frame colour does not fall back on the document's: clNone
// itself goes to the theme mapping.
TColor THtmlContent::ColorFrame() const {
  if (FDocument == nullptr) return FColors[fcsFrame];
  TColor couleur;
  if (!FDocument->VCLEnabled())
    couleur = FDocument->CouleurFondDesactive();
  else if (FSelected)
    couleur = clHighlightText;
  else
    couleur = FColors[fcsFrame];
  return FDocument->CouleurTheme(couleur);
}

TColor THtmlContent::MapperCouleur(TColor AColor) const {
  return FDocument != nullptr ? FDocument->CouleurTheme(AColor) : AColor;
}

// Drops the cached block, then copies the inherited values once: a later change on the parent does
// not reach this node through here. A null parent leaves the values copied earlier in place. The
// parent's child list is not touched; AddInlineChild leaves that to the document.
void THtmlContent::SetParent(THtmlContent* AParent) {
  FParent = AParent;
  FParentBlock = nullptr;
  if (AParent == nullptr) return;
  FVAlign = AParent->FVAlign;
  FHAlign = AParent->FHAlign;
  FTextAngle = AParent->FTextAngle;
  FURL = AParent->FURL;
}

// The search starts at the parent, so a block never gets itself. The answer is cached until the
// next SetParent; a null result, possible without a document, is searched again at each call.
THtmlBlock* THtmlContent::ParentBlock() {
  if (FParentBlock != nullptr) return FParentBlock;
  for (THtmlContent* ancetre = FParent; ancetre != nullptr; ancetre = ancetre->FParent)
    if (auto* bloc = dynamic_cast<THtmlBlock*>(ancetre)) return FParentBlock = bloc;
  return FParentBlock = FDocument;
}

// The node's own rectangles take precedence even when they are all empty: the children are asked
// only if the layout gave this node no rectangle at all.
TRect THtmlContent::ZoneRect() const {
  TRect zone;
  for (const TRect& r : FRects) zone = UnirRects(zone, r);
  if (!FRects.empty()) return zone;
  for (const auto& enfant : FChildNodes) zone = UnirRects(zone, enfant->ZoneRect());
  return zone;
}

String THtmlContent::Title() const { return DesechapperCaracteresHtml(FTitle, true); }

void THtmlContent::SetTitle(StringView ATitle) { FTitle = EncoderAttributHtml(ATitle); }

double THtmlContent::FontRatio() const { return FDocument != nullptr ? FDocument->CanvasFontRatio() : 1.0; }

// With a zoom of 1.5, a size of 3 gives 4.5, truncated to 4.
int32_t THtmlContent::RealSize(int32_t ASize) const {
  if (FDocument == nullptr) return ASize;
  return TronquerEntierNoeud(static_cast<double>(FDocument->ZoomFactor()) * ASize);
}

// Both factors are applied before the single truncation, which loses less than scaling twice: size
// 1 with zoom 1.5 and ratio 1.5 gives 2.25, so 2, where truncating after each factor would give 1.
int32_t THtmlContent::RealDPISize(int32_t ASize) const {
  if (FDocument == nullptr || FDocument->CanvasFontRatio() == 1.0) return RealSize(ASize);
  return TronquerEntierNoeud(ASize * static_cast<double>(FDocument->ZoomFactor()) * FDocument->CanvasFontRatio());
}

// A pixel margin wins over a percentage and follows the zoom. The percentage applies to ABase as
// given, with no zoom added: 10 percent of 250 gives 25. The right margin and the side paddings
// follow the same rule.
int32_t THtmlContent::GetMarginLeft(int32_t ABase) const {
  if (FMarginPixels[bLeft] != 0) return RealSize(FMarginPixels[bLeft]);
  return FMarginPerCent.Left != 0 ? Pourcentage(FMarginPerCent.Left, ABase) : 0;
}

int32_t THtmlContent::GetMarginRight(int32_t ABase) const {
  if (FMarginPixels[bRight] != 0) return RealSize(FMarginPixels[bRight]);
  return FMarginPerCent.Right != 0 ? Pourcentage(FMarginPerCent.Right, ABase) : 0;
}

int32_t THtmlContent::GetMarginTop() const { return RealSize(FMarginPixels[bTop]); }

int32_t THtmlContent::GetMarginBottom() const { return RealSize(FMarginPixels[bBottom]); }

int32_t THtmlContent::GetPaddingLeft(int32_t ABase) const {
  if (FPaddingPixels[bLeft] != 0) return RealSize(FPaddingPixels[bLeft]);
  return FPaddingPerCent.Left != 0 ? Pourcentage(FPaddingPerCent.Left, ABase) : 0;
}

int32_t THtmlContent::GetPaddingRight(int32_t ABase) const {
  if (FPaddingPixels[bRight] != 0) return RealSize(FPaddingPixels[bRight]);
  return FPaddingPerCent.Right != 0 ? Pourcentage(FPaddingPerCent.Right, ABase) : 0;
}

int32_t THtmlContent::GetPaddingTop() const { return FPaddingPixels[bTop]; }

int32_t THtmlContent::GetPaddingBottom() const { return FPaddingPixels[bBottom]; }

// The border counts with its widest side, even when the bottom one is thinner.
int32_t THtmlContent::LostBottom() const { return GetPaddingBottom() + GetMaxBorderWidth() + GetMarginBottom(); }

// A pixel size is zoomed and capped to the bounds; a percentage is not capped to them, so 150
// percent of 200 gives 300. A side with no usable size stays 0, or takes the whole bounds when
// AFill is set.
TSize THtmlContent::GetBoxSize(const TRect& ABounds, bool AFill) const {
  TSize taille;
  if (FWidth > 0)
    taille.cx = std::min(RealSize(FWidth), ABounds.Width());
  else if (FWidthPerCent > 0)
    taille.cx = BornerLongueurHtml(FWidthPerCent / 100.0 * ABounds.Width());
  // A percentage height counts only when FRelativeHCHeight names the node it refers to, and it
  // uses that node's zoomed height: 50 percent of a height of 200 at zoom 1.5 gives 150.
  if (FHeight > 0)
    taille.cy = std::min(RealSize(FHeight), ABounds.Height());
  else if (FRelativeHCHeight != nullptr)
    taille.cy = BornerLongueurHtml(FHeightPerCent / 100.0 * RealSize(FRelativeHCHeight->FHeight));
  else if (AFill)
    taille.cy = ABounds.Height();
  // A width still at 0 is filled here; the other branch raises a negative width, which inverted
  // bounds can produce, to 0.
  if (taille.cx == 0 && AFill)
    taille.cx = ABounds.Width();
  else
    taille.cx = std::max(taille.cx, 0);
  return taille;
}

// The nearest block decides, starting with this node itself; inline nodes are skipped. Pixels come
// first, then the percentage, then the factor. For a text height of 20 and an extra of 4, 150
// percent gives 30, since it ignores the extra, while a factor of 1.5 gives 36 and no setting
// gives 24.
int32_t THtmlContent::GetLineHeight(int32_t ATextHeight, int32_t AExtra) const {
  for (const THtmlContent* noeud = this; noeud != nullptr; noeud = noeud->FParent) {
    if (dynamic_cast<const THtmlBlock*>(noeud) == nullptr) continue;
    if (noeud->FLineHeight != 0) return RealSize(noeud->FLineHeight);
    if (noeud->FLineHPerCent != 0)
      return TronquerEntierNoeud(ATextHeight * static_cast<double>(noeud->FLineHPerCent) / 100);
    if (noeud->FLineHFactor != 0) return TronquerEntierNoeud(noeud->FLineHFactor * (ATextHeight + AExtra));
    // The search ends at this block even though it sets no line height: blocks further up are not
    // consulted.
    return ATextHeight + AExtra;
  }
  return ATextHeight + AExtra;
}

// Hidden overflow needs a height to cut against, and printing never clips.
bool THtmlContent::ClipsOverflow() const {
  return FOverflowAttribute == oaHidden && (FHeight > 0 || FRelativeHCHeight != nullptr) &&
         !(FDocument != nullptr && FDocument->DrawOptions().Contient(doPrintMode));
}

// Left alignment answers false, like an inherited one: it needs no shifting of finished lines.
bool THtmlContent::HasExplicitHAlign() const {
  return FHAlign == haRight || FHAlign == haCenter || FHAlign == haJustify;
}

bool THtmlContent::HasBorders() const {
  return std::any_of(FBorderPixels.Elements.begin(), FBorderPixels.Elements.end(), [](int32_t AL) { return AL != 0; });
}

// One width stands for the four sides: borders of 1, 0, 3 and 0 at zoom 2 give 6.
int32_t THtmlContent::GetMaxBorderWidth() const {
  return RealSize(*std::max_element(FBorderPixels.Elements.begin(), FBorderPixels.Elements.end()));
}

void THtmlContent::SetBordersPixels(int32_t AWidth) {
  DefinirBorduresPixels(FBorderPixels, AWidth, AWidth, AWidth, AWidth);
}

// A missing document raises instead of answering false, so the callers of this version may use
// FDocument once it returns. A closed node refuses children.
bool THtmlContent::CanAddChild(int32_t) const {
  if (FDocument == nullptr) throw Exception(String(RS_DocumentNonAffecte));
  return FState == opened;
}

// The order matters: SetParent copies the parent's alignment first, so that the tag's own defaults
// below, such as those of hiSub and hiSup, replace it.
THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine AType) {
  if (!CanAddChild(AType)) throw Exception(String(RS_AjoutNoeudInterdit));
  auto noeud = std::make_unique<THtmlInLine>(AType);
  noeud->SetParent(this);
  noeud->FDocument = FDocument;
  // These tags hold no content, so they start closed and CanAddChild then refuses children for
  // them.
  switch (AType) {
    case hiText:
    case hiBr:
    case hiHr:
    case hiInput:
    case hiImg:
    case hiPiktFont: noeud->FState = closed; break;
    default: break;
  }
  switch (AType) {
    case hiA: noeud->FUrlType = FDocument->UrlType(); break;
    case hiSub: noeud->FVAlign = vaAlignBottom; break;
    case hiSup: noeud->FVAlign = vaAlignTop; break;
    case hiStrong:
    case hiB:
      noeud->FftStyles.Inclure(fsBold);
      noeud->FFontWeight = fwBold;
      break;
    case hiEm:
    case hiI:
      noeud->FftStyles.Inclure(fsItalic);
      noeud->FFontStyle = ftsItalic;
      break;
    case hiHr: noeud->FColors[fcsFrame] = cl3DDkShadow; break;
    // The node is new and its style set still empty, so assigning the set here and adding to it
    // above come to the same.
    case hiDel: noeud->FftStyles = TFontStyles{fsStrikeOut}; break;
    case hiIns: noeud->FftStyles = TFontStyles{fsUnderline}; break;
    case hiMark: noeud->FColors[fcsBkg] = RGB(255, 255, 0); break;
    case hiDfn:
    case hiCite:
    case hiVar:
    case hiAddress:
      noeud->FftStyles = TFontStyles{fsItalic};
      noeud->FFontStyle = ftsItalic;
      break;
    case hiCode:
    case hiKbd:
    case hiSamp:
    case hiPre: noeud->FftName = u"Courier New"; break;
    case hiInput: noeud->SetBordersPixels(1); break;
    default: break;
  }
  noeud->SetDrawFunc();
  // Ownership passes to the document's routine, which places the node under this one. The cast
  // relies on the returned reference being the node just given.
  return static_cast<THtmlInLine*>(&FDocument->AjouterNoeud(*this, std::move(noeud)));
}

// The chain is collected from this node up, then reversed to print the root first. The trailing
// blanks indent whatever the caller appends as if it were a child: three levels are indented by 0,
// 3 and 6, and the text ends with 9 blanks.
String THtmlContent::GetDepth() const {
  std::vector<const THtmlContent*> chaine;
  for (const THtmlContent* noeud = this; noeud != nullptr; noeud = noeud->FParent) chaine.push_back(noeud);
  std::reverse(chaine.begin(), chaine.end());
  String texte;
  for (size_t niveau = 0; niveau < chaine.size(); ++niveau)
    texte += String(3 * niveau, u' ') + Format(u"<%s>", {chaine[niveau]->TypeToString()}) + u"\r\n";
  return texte + String(3 * chaine.size(), u' ');
}

String THtmlContent::DebugLine(bool AParentTree) const {
  String ligne;
  if (AParentTree) ligne = GetDepth() + u" ";
  if (!FId.empty()) ligne += u" " + Format(u"ID: %s ", {FId});
  // FFullyVisible starts false, so a node carries this mark until it is declared visible.
  if (!FFullyVisible) ligne += u" OVERFLW!";
  if (FOverflowAttribute == oaHidden) ligne += u" Overflow: hidden";
  return ligne;
}

// Lists what differs from the defaults, separated by commas; unset values are left out to keep the
// line short.
String THtmlContent::InfosToString() const {
  std::vector<String> elements;
  if (!FftName.empty() || FftSize != 0) elements.push_back(Format(u"[%s %d]", {FftName, FftSize}));
  if (!FftStyles.EstVide()) elements.push_back(ConstruireStyleCssPolice(FftStyles));
  const std::pair<TypeFontColorStyle, StringView> couleurs[] = {
      {fcsBkg, u"Bkg"}, {fcsFrame, u"Bordr"}, {fcsFont, u"FtClr"}};
  for (const auto& [genre, nom] : couleurs) {
    const TColor couleur = FColors[genre];
    // A colour equal to the document's own is omitted as carrying no information. The stored
    // values are compared, before any theme mapping.
    if (couleur != clNone && (FDocument == nullptr || couleur != FDocument->FColors[genre]))
      elements.push_back(Format(u"%s %s", {nom, ConvertirCouleurEnCss(couleur)}));
  }
  if (FWidth > 0) elements.push_back(Format(u"width:%d", {FWidth}));
  if (FWidthPerCent > 0) elements.push_back(Format(u"width:%d%%", {FWidthPerCent}));
  AjouterCotes(elements, u"BordPx", FBorderPixels);
  AjouterCotes(elements, u"MargPx", FMarginPixels);
  AjouterCotes(elements, u"Marg%", FMarginPerCent);
  AjouterCotes(elements, u"PaddPx", FPaddingPixels);
  AjouterCotes(elements, u"Padd%", FPaddingPerCent);
  // Later rectangles, as for a node spread over several lines, are not shown.
  if (!FRects.empty()) AjouterCotes(elements, u"DrawRect", FRects.front());
  if (HasExplicitHAlign()) elements.push_back(u"align: " + String(MotsHAlignment[FHAlign]));
  String texte;
  for (const String& element : elements) {
    if (!texte.empty()) texte += u", ";
    texte += element;
  }
  return texte;
}

TypeParamUnit THtmlContent::ParseLength(StringView AText, int32_t& APixels, int32_t& APercent, bool ARawNumbers) const {
  // The qualification is needed: inside the class the plain name finds this member and hides the
  // free function.
  return orv::ParseLength(AText, FontRatio(), APixels, APercent, ARawNumbers);
}

}  // namespace orv
