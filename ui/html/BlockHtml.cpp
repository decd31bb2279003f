/*
 * Creates the block nodes of the HTML tree and supplies their content area, their borders and the
 * alignment of their lines. AddBlockChild gives a node the defaults of its type, then hands it to
 * the document. Alignment relies on a list shared between passes: StartLinesInfo empties it when
 * sizes are being calculated, otherwise keeps it, and rewinds the index both times; AddLineInfo
 * appends an entry as a line ends and NextLineInfo reads the entries back by rank. Lines must
 * therefore come in the same order when measured and when drawn.
 */
#include "ui/html/BlockHtml.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/Chaines_Html.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

// The index of the matching word is itself the enumerator's value, so the table must follow the
// enumeration's order. The comparison is exact, case included, and AType is left untouched when
// nothing matches.
template <class E, E Dernier>
bool ChercherBalise(const TMotsCles<E, Dernier>& AMots, StringView ANom, E& AType) {
  for (size_t i = 0; i < AMots.Elements.size(); ++i)
    if (AMots.Elements[i] == ANom) {
      AType = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

THtmlBlock::THtmlBlock(TypeHtmlBlock AType) : FBlockType(AType) {}

THtmlBlock::~THtmlBlock() = default;

// A block without a table manager answers tlFixed.
TTableManager::TypeTableLayout THtmlBlock::TableLayout() const {
  return FTM != nullptr ? FTM->Layout : TTableManager::tlFixed;
}

// A type that is not allowed here raises before anything is created, so the tree stays as it was.
// The parent must already belong to a document, since the new node is stored through FDocument.
THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock AType) {
  if (!CanAddChild(AType)) throw Exception(String(RS_AjoutNoeudInterdit));
  auto bloc = std::make_unique<THtmlBlock>(AType);
  bloc->SetParent(this);
  bloc->FDocument = FDocument;
  switch (AType) {
    case hbTh:
    case hbCaption: bloc->FHAlign = haCenter; break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: {
      // Indexed by the distance from hbH1, so the six heading types must stay consecutive: hbH1
      // gets 8, hbH4 gets 2 and hbH6 gets 0.
      static constexpr int32_t kPas[] = {8, 6, 4, 2, 1, 0};
      bloc->FftStyles = TFontStyles{fsBold};
      bloc->FDeltaFtSize = kPas[AType - hbH1];
      break;
    }
    case hbFieldSet: {
      bloc->SetBordersPixels(1);
      DefinirBorduresStyles(bloc->FBorderStyles, psSolid, psSolid, psSolid, psSolid);
      const TColor couleur = GetCouleurBordure();
      DefinirBorduresCouleurs(bloc->FBorderColors, couleur, couleur, couleur, couleur);
      DefinirBorduresPixels(bloc->FPaddingPixels, 7, 0, 7, 7);
      break;
    }
    default: break;
  }
  bloc->SetDrawFunc();
  // Ownership moves to the document and the caller gets a plain pointer that it must not delete.
  // The cast relies on AjouterNoeud answering the very node it was given.
  return static_cast<THtmlBlock*>(&FDocument->AjouterNoeud(*this, std::move(bloc)));
}

bool THtmlBlock::GetInLineTypeFromTag(StringView AName, TypeHtmlInLine& AType) {
  return ChercherBalise(MotsHtmlInLine, AName, AType);
}

bool THtmlBlock::GetBlockTypeFromTag(StringView AName, TypeHtmlBlock& AType) {
  return ChercherBalise(MotsHtmlBlock, AName, AType);
}

// A cell whose parent node is the table itself gets at most half the table's border: a cell border
// of 6 in a table with 4 gives min(6, 2) = 2. The division is whole, so a table border of 1 gives
// 0.
int32_t THtmlBlock::GetMaxBorderWidth() const {
  const int32_t largeur = THtmlContent::GetMaxBorderWidth();
  const auto* table = dynamic_cast<const THtmlBlock*>(FParent);
  if (EstCellule() && table != nullptr && table->FBlockType == hbTable)
    return std::min(largeur, table->GetMaxBorderWidth() / 2);
  return largeur;
}

void THtmlBlock::SetDrawFunc() {
  switch (FBlockType) {
    case hbDiv:
    case hbP: FDrawFunc = TDrawHbNodeFunc::Division; break;
    case hbTable: FDrawFunc = TDrawHbNodeFunc::Table; break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: FDrawFunc = TDrawHbNodeFunc::Heading; break;
    case hbUl:
    case hbOl: FDrawFunc = TDrawHbNodeFunc::List; break;
    case hbLi: FDrawFunc = TDrawHbNodeFunc::ListItem; break;
    case hbBlockquote: FDrawFunc = TDrawHbNodeFunc::Blockquote; break;
    case hbFieldSet: FDrawFunc = TDrawHbNodeFunc::FieldSet; break;
    case hbCaption: FDrawFunc = TDrawHbNodeFunc::Caption; break;
    default: FDrawFunc = TDrawHbNodeFunc::Aucune; break;
  }
}

// The sides start from ABounds but the top starts from AOrigin. With bounds from 0 to 200, a box
// 100 wide, margins and paddings of 5 on both sides and a border of 1, the left is 11 and the
// right is min(111, 190) - 1 = 110.
TRect THtmlBlock::GetContentRect(const TRect& ABounds, TPoint AOrigin) const {
  const TSize boite = GetBoxSize(ABounds, true);
  const int32_t bordure = GetMaxBorderWidth();
  TRect rect;
  rect.Left = ABounds.Left + GetMarginLeft(boite.cx) + GetPaddingLeft(boite.cx) + bordure;
  rect.Top = AOrigin.Y + GetMarginTop() + GetPaddingTop() + bordure;
  rect.Right =
      std::min(rect.Left + boite.cx, ABounds.Right - GetMarginRight(boite.cx) - GetPaddingRight(boite.cx)) - bordure;
  rect.Bottom = ABounds.Bottom;
  // Only a block that clips its overflow is limited by its own height; the others run to the
  // bottom of the bounds. The outer max keeps the height from going negative when the paddings and
  // borders exceed the box.
  if (ClipsOverflow()) {
    const int32_t bas = rect.Top + boite.cy - GetMarginBottom() - GetPaddingBottom() - bordure;
    rect.Bottom = std::max(rect.Top, std::min(bas, ABounds.Bottom));
  }
  return rect;
}

// The four padding getters add the cell padding, scaled by RealDPISize, to the node's own padding,
// for cells only. GetContentRect thus takes it into account without a case of its own.
int32_t THtmlBlock::GetPaddingLeft(int32_t ABase) const {
  return THtmlContent::GetPaddingLeft(ABase) + (EstCellule() ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingRight(int32_t ABase) const {
  return THtmlContent::GetPaddingRight(ABase) + (EstCellule() ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingTop() const {
  return THtmlContent::GetPaddingTop() + (EstCellule() ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingBottom() const {
  return THtmlContent::GetPaddingBottom() + (EstCellule() ? RealDPISize(FCellPadding) : 0);
}

// The result tells whether the block has borders, not whether they were drawn: while sizes are
// calculated, or without a document, nothing is painted but the answer is still true.
bool THtmlBlock::DrawNodeBorders(TPoint&, int32_t&) {
  if (!HasBorders()) return false;
  if (FDocument != nullptr && !FDocument->DrawOptions().Contient(doCalcSize)) DrawBorders();
  return true;
}

// Uses the rectangle kept from border drawing when it has an area. Failing that, tables, rows and
// cells use their first rectangle and other blocks their second, so one of these with a single
// rectangle gives an empty list and false.
bool THtmlBlock::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  if (FDrawBorderRect.Right > FDrawBorderRect.Left && FDrawBorderRect.Bottom > FDrawBorderRect.Top) {
    ARects.push_back(FDrawBorderRect);
  } else if (FBlockType == hbTable || FBlockType == hbTr || EstCellule()) {
    if (!FRects.empty()) ARects.push_back(FRects[0]);
  } else if (FRects.size() >= 2) {
    ARects.push_back(FRects[1]);
  }
  return !ARects.empty();
}

String THtmlBlock::TypeToString() const { return String(MotsHtmlBlock[FBlockType]); }

String THtmlBlock::DebugLine(bool AParentTree) const {
  String ligne = THtmlContent::DebugLine(AParentTree);
  if (FBlockType == hbTable && FTM != nullptr) {
    switch (FTM->Layout) {
      case TTableManager::tlCollapsed: ligne += u" Collapsed"; break;
      case TTableManager::tlExpanded: ligne += u" Expanded"; break;
      case TTableManager::tlFixed: ligne += u" Fixed"; break;
    }
  }
  return ligne;
}

// Outside a size calculation an existing list is kept, because its entries are about to be read;
// only the index and the counters restart.
void THtmlBlock::StartLinesInfo() {
  if (FLinesInfo == nullptr)
    FLinesInfo = std::make_unique<std::vector<TypeLineInfo>>();
  else if (FDocument != nullptr && FDocument->DrawOptions().Contient(doCalcSize))
    FLinesInfo->clear();
  FLinesIndex = 0;
  FWordsCount = 0;
  FBkpLinesRect = TRect{};
  FOffsetNextInline = true;
}

// Does nothing while drawing, when the measured entries still serve.
void THtmlBlock::ClearLinesInfo() {
  if (FLinesInfo != nullptr && FDocument != nullptr && FDocument->DrawOptions().Contient(doCalcSize))
    FLinesInfo->clear();
}

void THtmlBlock::AddLineInfo(const THtmlContent* ALastInline, const TRect& AArea, TPoint APosition) {
  if (FLinesInfo == nullptr) return;
  // The line ends where the block's children are laid out: the block ends
  // its last line in its parent's area, its inner lines in its own, whose
  // paddings, borders and margins are already off.
  const int32_t libre = FDroiteLignes.value_or(AArea.Right) - APosition.X;
  // Taken and reset before the alignment is looked at, so the next line counts its words from zero
  // whatever the alignment.
  const int32_t mots = FWordsCount;
  FWordsCount = 0;
  TypeLineInfo info;
  switch (FHAlign) {
    case haRight: info.LineOffsetX = libre; break;
    case haCenter: info.LineOffsetX = libre / 2; break;
    case haJustify: {
      const auto* dernier = dynamic_cast<const THtmlInLine*>(ALastInline);
      const bool coupure = dernier != nullptr && (dernier->InLineType() == hiBr || dernier->InLineType() == hiHr);
      // The block's last line and a line ended by a break or a rule are not stretched. Requiring
      // two words or more also keeps the division below from dividing by zero.
      if (mots > 1 && !FEndingBlock && !coupure) {
        // With 23 free pixels and 5 words there are 4 gaps: each gets 5 pixels, and the 3 left
        // over are kept as the remainder.
        info.WordSpacingX = libre / (mots - 1);
        info.LineModulo = info.TmpLineModulo = libre % (mots - 1);
      }
      break;
    }
    default: break;
  }
  FLinesInfo->push_back(info);
}

// The index moves on even when no entry exists, so the rank keeps matching the line; past the end
// of the list the result is a default entry.
THtmlBlock::TypeLineInfo THtmlBlock::NextLineInfo() {
  TypeLineInfo info;
  if (FLinesInfo != nullptr && FLinesIndex < FLinesInfo->size())
    info.LineOffsetX = (*FLinesInfo)[FLinesIndex].LineOffsetX;
  ++FLinesIndex;
  if (FDocument != nullptr) FDocument->SetFirstOfTheLine(true);
  return info;
}

// Puts the working remainder back to the one measured, so the same lines can be laid out again
// with the same spare pixels.
void THtmlBlock::ResetLinesModulo() {
  if (FLinesInfo == nullptr) return;
  for (TypeLineInfo& info : *FLinesInfo) info.TmpLineModulo = info.LineModulo;
}

}  // namespace orv
