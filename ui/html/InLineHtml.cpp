/*
 * Keeps the text, value and control state of an inline node, and works out its box, its border
 * rectangles, its inherited background and its pictogram descriptor. Most methods branch on
 * FInLineType and leave the types they don't treat specially to THtmlContent. Changes to an
 * input's state mark the node updated; SetDrawFunc names the routine that draws it. The border
 * rectangles come from rectangles already recorded on the node and its descendants, so they mean
 * something only once these are filled. FDocument may be null, and the methods here test it before
 * use.
 */
#include "ui/html/InLineHtml.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/JpegImage.h"
#include "platform/vcl/WicImage.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/LongueursHtml.h"

namespace orv {
namespace {

bool EstRectVideEnLigne(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

// The drawn rectangles of the descendants, depth first, one a line: a rectangle on the line of the
// last one (same top) widens it.
void CollecterLignes(const THtmlContent& ANoeud, std::vector<TRect>& ARects) {
  for (const auto& enfant : ANoeud.ChildNodes()) {
    const auto* enligne = dynamic_cast<const THtmlInLine*>(enfant.get());
    // A line break's own rectangles are left out, but its children are still visited below.
    if (enligne == nullptr || enligne->InLineType() != hiBr) {
      for (const TRect& rect : enfant->Rects()) {
        if (EstRectVideEnLigne(rect)) continue;
        // Only the last rectangle is compared, and its left edge is kept: (0,10)-(40,30) followed
        // by (40,10)-(90,28) gives (0,10)-(90,30), while a different top starts a new line.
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

THtmlInLine::THtmlInLine(TypeHtmlInLine AType) : FInLineType(AType) {}

// Defined here and not in the header, where TJPEGImage is only forward declared: the unique_ptr
// needs the complete type to delete the picture.
THtmlInLine::~THtmlInLine() = default;

// The descent stops at a child that is not inline, so text nested below such a child is not
// collected.
void THtmlInLine::AjouterTextesDescendants(String& ATexte) const {
  for (const auto& enfant : FChildNodes) {
    if (const auto* enligne = dynamic_cast<const THtmlInLine*>(enfant.get())) {
      ATexte += enligne->FClearText;
      enligne->AjouterTextesDescendants(ATexte);
    }
  }
}

// FPng is borrowed and only forgotten. The bitmap and the WIC picture are shared with the
// document's table of embedded images, so this gives up the node's share and a copy held there
// stays alive.
void THtmlInLine::LibererImages() {
  FWicImg.reset();
  FPng = nullptr;
  FJpg.reset();
  FBmp.reset();
}

// The cut value is computed on first use and kept. Code that writes FValue or FMaxLength directly
// must clear FMaxLValueValide, or the old cut is returned.
const String& THtmlInLine::Value() const {
  if (FMaxLength <= 0) return FValue;
  if (!FMaxLValueValide) {
    FMaxLValue = FValue.substr(0, static_cast<size_t>(FMaxLength));
    FMaxLValueValide = true;
  }
  return FMaxLValue;
}

void THtmlInLine::SetValue(StringView AValue) {
  // The comparison is with the uncut value, so a difference beyond MaxLength still counts as a
  // change.
  if (FInLineType != hiInput || FValue == AValue) return;
  FValue = AValue;
  FMaxLValueValide = false;
  SetUpdated(true);
}

void THtmlInLine::SetChecked(bool AChecked) {
  if (FInLineType != hiInput || FChecked == AChecked) return;
  FChecked = AChecked;
  SetUpdated(true);
}

bool THtmlInLine::Disabled() const { return FDisabled || (FDocument != nullptr && !FDocument->VCLEnabled()); }

void THtmlInLine::SetDisabled(bool ADisabled) {
  // The node's own flag is compared, not Disabled(), which may be true because of the document
  // alone.
  if (FInLineType != hiInput || FDisabled == ADisabled) return;
  FDisabled = ADisabled;
  SetUpdated(true);
}

void THtmlInLine::SetDown(bool ADown) {
  if (FInLineType != hiInput || FDown == ADown) return;
  FDown = ADown;
  SetUpdated(true);
}

String THtmlInLine::ClearText() const {
  switch (FInLineType) {
    case hiSpan: {
      String texte;
      AjouterTextesDescendants(texte);
      return texte;
    }
    case hiText:
    case hiSelect:
    case hiOption: return FClearText;
    case hiTextArea: {
      String brut = FClearText;
      AjouterTextesDescendants(brut);
      String texte;
      texte.reserve(brut.size());
      for (char16_t c : brut) {
        texte += c;
        // SetClearText strips LF and keeps CR, and the LF is put back here: "a\r\nb" is stored as
        // "a\rb" and read again as "a\r\nb".
        if (c == u'\r') texte += u'\n';
      }
      return texte;
    }
    default: return String();
  }
}

void THtmlInLine::SetClearText(StringView AText) {
  switch (FInLineType) {
    case hiSpan:
      // Only direct children are searched, and the text is stored without clean-up; when none of
      // them is a text run, nothing is changed.
      for (const auto& enfant : FChildNodes) {
        auto* enligne = dynamic_cast<THtmlInLine*>(enfant.get());
        if (enligne != nullptr && enligne->FInLineType == hiText) {
          enligne->FClearText = AText;
          break;
        }
      }
      break;
    case hiText:
    case hiSelect: {
      String texte(AText);
      SupprimerCaracteres(texte, {u'\t', u'\n', u'\r'}, false);
      FClearText = std::move(texte);
      break;
    }
    case hiInput:
      if (FInputAttribute == iaText) {
        String texte(AText);
        // Unlike for a run or a select, runs of blanks are kept: "a  b" stays as it is here and
        // would become "a b" there.
        SupprimerCaracteres(texte, {u'\t', u'\n', u'\r'}, true);
        FValue = std::move(texte);
        FMaxLValueValide = false;
      }
      break;
    case hiTextArea: {
      // Without a document the old children cannot be freed through it, so the area keeps its
      // content.
      if (FDocument == nullptr) break;
      // Through the document, so that its flat list never keeps a freed run.
      while (!FChildNodes.empty()) FDocument->LibererNoeud(*FChildNodes.back());
      String texte(AText);
      SupprimerCaracteres(texte, {u'\t', u'\n'}, true);
      if (texte.empty()) break;
      // The state is forced to opened only around the insertion and then put back, also when
      // AddInlineChild gives no run.
      const TypeBlockState etat = FState;
      FState = opened;
      THtmlInLine* run = AddInlineChild(hiText);
      FState = etat;
      if (run != nullptr) run->FClearText = std::move(texte);
      break;
    }
    default: break;
  }
}

TypeInfoChar THtmlInLine::GetInfoChar(bool AForSelection) const {
  TVerticalAlignment alignement = taAlignTop;
  if (FVAlign == vaAlignCenter)
    alignement = taVerticalCenter;
  else if (FVAlign == vaAlignBottom)
    alignement = taAlignBottom;
  const TypePiktFontColor couleurSigne = AForSelection ? fcBaseColor : FPiktSupClr;
  // The two overlays exclude each other: a superposition sign wins, and the state text is used
  // only when there is none.
  TypeInfoChar info =
      FPiktSuperPos != fsNone
          ? TypeInfoChar::CreateFull(FPiktCode, FPiktSuperPos, alignement, couleurSigne, efsNormal)
          : TypeInfoChar::CreateFullSupText(FPiktCode, FPiktStateText, alignement, couleurSigne, efsNormal);
  // Code 0 means no frame, and the list of superpositions is then left as the factory made it.
  if (FFullFrmPiktCode != 0) {
    auto cadre =
        TypeFullFrameSuperpositionInfoChar::CreateFFBasic(FFullFrmPiktCode, FFullFrmPiktRatio, FFullFrmPiktClr);
    cadre.Detoure = FFullFrmDetour;
    info.FullFrameSuperpositionInfo = {cadre};
  }
  info.DetourageForce = FPiktDetourForce;
  info.DetourageColor = FPiktDetourColor;
  info.AvecRondBlancDessous = FPiktFontRondBlancEnDessous;
  info.FontColor = ColorFont();
  if (!AForSelection) info.BkgColor = ColorBack();
  return info;
}

int32_t THtmlInLine::GetMaxBorderWidth() const {
  const int32_t largeur = THtmlContent::GetMaxBorderWidth();
  return FDocument != nullptr ? std::min(largeur, FDocument->LineSpacingPixels()) : largeur;
}

void THtmlInLine::SetDrawFunc() {
  switch (FInLineType) {
    case hiText: FDrawFunc = TDrawHiNodeFunc::Text; break;
    case hiBr: FDrawFunc = TDrawHiNodeFunc::Break; break;
    case hiHr: FDrawFunc = TDrawHiNodeFunc::Rule; break;
    case hiInput: FDrawFunc = TDrawHiNodeFunc::Input; break;
    case hiSelect: FDrawFunc = TDrawHiNodeFunc::Select; break;
    case hiTextArea: FDrawFunc = TDrawHiNodeFunc::TextArea; break;
    case hiImg: FDrawFunc = TDrawHiNodeFunc::Image; break;
    case hiPiktFont: FDrawFunc = TDrawHiNodeFunc::Pictogram; break;
    // Links, spans, options and the other types not listed are drawn as plain containers.
    default: FDrawFunc = TDrawHiNodeFunc::InlineContainer; break;
  }
}

TSize THtmlInLine::GetBoxSize(const TRect& ABounds, bool AFill) const {
  if (FInLineType != hiTextArea) return THtmlContent::GetBoxSize(ABounds, AFill);
  int32_t m = 0;
  int32_t hauteurM = 0;
  if (FDocument != nullptr && FDocument->Canvas() != nullptr) {
    m = FDocument->Canvas()->TextWidth(u"M");
    hauteurM = FDocument->Canvas()->TextHeight(u"M");
  }
  TSize taille;
  // Within the bound of lengths: cols and rows are any number the HTML gives.
  if (FCols > 0) taille.cx = std::min<int64_t>(int64_t{FCols} * m, ABounds.Width());
  // Two more lines than asked are counted: 3 rows with an "M" 16 pixels high give 5 * 16 = 80. The
  // sum and the width product are done in 64 bits, as cols or rows near the 32-bit limit would
  // overflow.
  if (FRows > 0) taille.cy = BornerLongueurHtml(static_cast<double>(int64_t{FRows} + 2) * hauteurM);
  // Each missing dimension falls back on its own: first to the base size, asked without filling
  // whatever AFill says, then to 25 "M" wide or 2 high. Without a canvas the "M" measures 0, so
  // only the base size can count.
  if (taille.cx == 0 || taille.cy == 0) {
    const TSize base = THtmlContent::GetBoxSize(ABounds, false);
    if (taille.cx == 0) taille.cx = base.cx != 0 ? base.cx : 25 * m;
    if (taille.cy == 0) taille.cy = base.cy != 0 ? base.cy : 2 * hauteurM;
  }
  return taille;
}

TRect THtmlInLine::GetContentRect(const TRect& ABounds, TPoint AOrigin) const {
  const TSize boite = GetBoxSize(ABounds, true);
  TRect rect;
  rect.Left = AOrigin.X + GetPaddingLeft(boite.cx);
  rect.Top = AOrigin.Y + GetPaddingTop();
  rect.Right = rect.Left + boite.cx - GetPaddingRight(boite.cx);
  rect.Bottom = rect.Top + boite.cy - GetPaddingBottom();
  return rect;
}

int32_t THtmlInLine::GetLineHeight(int32_t ATextHeight, int32_t AExtra) const {
  if (FInLineType == hiTextArea) return ATextHeight;
  return THtmlContent::GetLineHeight(ATextHeight, AExtra);
}

bool THtmlInLine::CanAddChild(int32_t AType) const {
  if (FInLineType == hiText || FInLineType == hiInput) return false;
  return THtmlContent::CanAddChild(AType);
}

bool THtmlInLine::HasBorders() const {
  switch (FInLineType) {
    case hiSpan:
    case hiA:
    case hiSub:
    case hiSup:
    case hiDel:
    case hiIns:
    case hiMark:
    case hiDfn:
    case hiCode:
    case hiCite:
    case hiVar:
    case hiKbd:
    case hiSamp:
    case hiAddress:
    case hiPre:
    case hiImg:
    case hiPiktFont: return THtmlContent::HasBorders();
    default: return false;
  }
}

bool THtmlInLine::DrawNodeBorders(TPoint& APen, int32_t& AMaxX) {
  if (!HasBorders()) return false;
  if (FDocument != nullptr && !FDocument->DrawOptions().Contient(doCalcSize)) DrawBorders();
  // The pen advances while measuring too, so that the measured width matches the drawn one.
  THtmlDocument::SetPenX(APen, APen.X + 2, AMaxX);
  return true;
}

bool THtmlInLine::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  CollecterLignes(*this, ARects);
  // The node's own rectangles serve only when no descendant gave a line, and the border rectangle
  // only when both are missing.
  if (ARects.empty()) ARects = FRects;
  if (ARects.empty() && FDrawBorderRect.Height() > 0) ARects.push_back(FDrawBorderRect);
  // Integer division: a border of 3 gives 3 / 2 + 1 = 2 pixels, so without paddings
  // (10,20)-(50,40) becomes (8,18)-(52,42).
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

void THtmlInLine::InheritStyles() {
  THtmlContent::InheritStyles();
  // A background still set after the base class has run wins over the ancestors' colours.
  if (FColors[fcsBkg] != clNone) return;
  // A pictogram's glyph is drawn on its own background: it takes the one of whatever it stands in,
  // a cell's included.
  const bool pictogramme = FInLineType == hiPiktFont;
  // The nearest colour wins, and the document's own is not copied. In a cell with a background, a
  // text run inside an uncoloured span gets none, while a pictogram at the same place takes the
  // cell's.
  for (const THtmlContent* ancetre = FParent; ancetre != nullptr && ancetre != FDocument; ancetre = ancetre->FParent) {
    if (!pictogramme && dynamic_cast<const THtmlInLine*>(ancetre) == nullptr) break;
    if (ancetre->FColors[fcsBkg] != clNone) {
      FColors[fcsBkg] = ancetre->FColors[fcsBkg];
      break;
    }
  }
}

bool THtmlInLine::InheritsFontColor() const { return FInLineType != hiInput && FInLineType != hiTextArea; }

String THtmlInLine::InfosToString() const {
  String texte = THtmlContent::InfosToString();
  if (!FName.empty()) texte += Format(u", name=%s", {FName});
  if (!FValue.empty()) texte += Format(u", value=%s", {FValue});
  if (FInLineType == hiInput &&
      (FInputAttribute == iaCheckbox || FInputAttribute == iaRadio || FInputAttribute == iaToggleSwitch))
    texte += Format(u", checked=%d, disabled=%d", {int64_t{FChecked}, int64_t{FDisabled}});
  return texte;
}

THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine AType) {
  // Callers must test for null, as SetClearText does before it fills the run.
  if (FInLineType == hiTextArea && AType != hiText) return nullptr;
  return THtmlContent::AddInlineChild(AType);
}

// The type is the index into MotsHtmlInLine, so the table must keep the order of the enumeration.
String THtmlInLine::TypeToString() const { return String(MotsHtmlInLine[FInLineType]); }

String THtmlInLine::DebugLine(bool AParentTree) const {
  String ligne = THtmlContent::DebugLine(AParentTree);
  if (!FURL.empty()) ligne += u" " + Format(u" => @%s", {FURL});
  if (!FClearText.empty()) ligne += u" " + FClearText;
  return ligne;
}

}  // namespace orv
