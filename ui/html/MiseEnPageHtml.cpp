// The flow layout of a document: the nodes placed line by line in the drawing's rectangle, by the
// one routine of each node kind, measuring only (doCalcSize) or placing and painting as it goes.
// Here are the entry, the dispatch, the line state and the style put on the canvas; the block
// routines are in MiseEnPageBlocsHtml.cpp, the inline ones in MiseEnPageEnLigneHtml.cpp.
#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "ui/html/Chaines_Html.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

// The pixels between lines for each spacing setting, before scaling.
int32_t EspacementLignes(TypeLineSpacing ASpacing) {
  switch (ASpacing) {
    case lsTiny: return 3;
    case lsNormal: return 6;
    case lsLarge: return 12;
    case lsMemo: return 0;
  }
  return 6;
}

}  // namespace

THtmlDocument::TResultatMiseEnPage THtmlDocument::LayoutDocument(TCanvas& ACanvas, const TRect& ARect,
                                                                 TypeDrawOptions AOptions) {
  // The canvas and options in force before, back when the layout ends (an exception included); the
  // nodes laid out last are forgotten: the tree may change before the next drawing.
  struct TFin {
    THtmlDocument& D;
    TCanvas* Canvas;
    TypeDrawOptions Options;
    ~TFin() {
      D.FCanvas = Canvas;
      D.FDrawOptions = Options;
      D.FCurrContent = nullptr;
      D.FCurrInline = nullptr;
      D.FLastBlock = nullptr;
      D.FCurrentUlOl = nullptr;
    }
  } fin{*this, FCanvas, FDrawOptions};
  FCanvas = &ACanvas;
  FDrawOptions = AOptions;
  FDestRect = ARect;
  FSizeOverflow = false;
  ++FPasseMiseEnPage;
  TResultatMiseEnPage resultat;
  resultat.Pen = TPoint{ARect.Left, ARect.Top};
  ResetLine();
  FCurrentCut = 0;
  FLiIndent = 0;
  FCurrTxtSize = TSize{};
  FCurrContent = nullptr;
  FLastBlock = nullptr;
  FCurrentUlOl = nullptr;
  FOlSequence = false;
  FLiCounter = 0;
  FLiLeftSpace = 0;
  FCurrInline = nullptr;
  FTextHappened = false;
  FIgnoreSpace = true;
  // The document keeps the two rectangles the drawing entry gives it.
  FFullyVisible = true;
  FDrawBorderRect = TRect{};
  // Every node's drawn rectangles and border rectangle emptied, every node fully visible; the
  // measured rectangles stay for the painting pass that follows a measure. Walked without
  // recursion: the flat list holds the whole tree.
  for (THtmlContent* noeud : FFlatChildNodes) {
    noeud->FRects.clear();
    noeud->FDrawBorderRect = TRect{};
    noeud->FFullyVisible = true;
  }
  if (FftName.empty()) FftName = ACanvas.Font().Name();
  if (FftSize <= 0) FftSize = ACanvas.Font().Size();
  PreparerPagination(resultat.Pen);
  try {
    resultat.Complete = LayoutChildren(*this, FDestRect, resultat.Pen, resultat.MaxX);
  } catch (const EMultiPageException&) {
    // A page cut (or a page the list does not hold) ends the drawing of this page.
    resultat.Complete = false;
  }
  resultat.LineHeight = FCurrContent != nullptr ? CurrentLineHeight() : 0;
  return resultat;
}

THtmlDocument::TEtatMiseEnPage THtmlDocument::SauverEtat() const {
  return TEtatMiseEnPage{FLineSize,       FIncreaseLineInputTop, FIncreaseLineInputBottom,
                         FFirstOfTheLine, FTextHappened,         FIgnoreSpace,
                         FLastBlock,      FCurrentUlOl,          FOlSequence,
                         FLiCounter,      FLiLeftSpace,          FLiIndent};
}

void THtmlDocument::RestaurerEtat(const TEtatMiseEnPage& AEtat) {
  FLineSize = AEtat.LineSize;
  FIncreaseLineInputTop = AEtat.IncreaseTop;
  FIncreaseLineInputBottom = AEtat.IncreaseBottom;
  FFirstOfTheLine = AEtat.FirstOfTheLine;
  FTextHappened = AEtat.TextHappened;
  FIgnoreSpace = AEtat.IgnoreSpace;
  FLastBlock = AEtat.LastBlock;
  FCurrentUlOl = AEtat.CurrentUlOl;
  FOlSequence = AEtat.OlSequence;
  FLiCounter = AEtat.LiCounter;
  FLiLeftSpace = AEtat.LiLeftSpace;
  FLiIndent = AEtat.LiIndent;
}

THtmlBlock* THtmlDocument::BlocAligneCourant() const {
  if (FCurrInline == nullptr) return nullptr;
  THtmlBlock* bloc = FCurrInline->ParentBlock();
  return bloc != nullptr && bloc->HasExplicitHAlign() ? bloc : nullptr;
}

bool THtmlDocument::LayoutNode(THtmlContent& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX, bool ARedraw) {
  const bool peinture = !Mesure();
  if (peinture) {
    // What a later redrawing of this node alone starts from.
    ANode.FBckUpTopLeftPos = APos;
    ANode.FBckUpDrawingRect = ARect;
    ANode.FBckUpLineSize = FLineSize;
    ANode.FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    ANode.FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    ANode.FBckUpBrushColor = FCanvas->Brush().Color();
    ANode.FBckUpFirstOfTheLine = FFirstOfTheLine;
    ANode.FBckUpIgnoreSpace = FIgnoreSpace;
  }
  if (ANode.FHidden) return true;

  if (auto* bloc = dynamic_cast<THtmlBlock*>(&ANode)) {
    bloc->FEndingBlock = false;
    FIgnoreSpace = true;
    ApplyNodeStyle(*bloc);
    if (CheckOverflow(APos.Y, APos.Y, ARect)) return false;
    bool resultat = true;
    if (bloc->FDrawFunc != TDrawHbNodeFunc::Aucune && !ARedraw) {
      THtmlBlock* parentAligne = BlocAligneCourant();
      if (peinture) {
        if (bloc->HasExplicitHAlign()) {
          if (bloc->FLinesInfo != nullptr && ARect.Width() == bloc->FBkpLinesRect.Width()) {
            // Same width as last measured: the same lines, drawn again from the first.
            bloc->ResetLinesModulo();
            bloc->FLinesIndex = 0;
            bloc->FOffsetNextInline = true;
          } else {
            // Every line's offset and spacing must be known before the first is drawn.
            const TypeDrawOptions options = FDrawOptions;
            FDrawOptions.Inclure(doCalcSize);
            bloc->StartLinesInfo();
            bloc->FBkpLinesRect = ARect;
            TPoint plume = APos;
            int32_t maxX = AMaxX;
            FCurrInline = nullptr;
            const TEtatMiseEnPage etat = SauverEtat();
            try {
              LancerRoutineBloc(*bloc, ARect, plume, maxX);
            } catch (const std::exception&) {
              // A block that cannot be measured is drawn without shifted lines.
            }
            RestaurerEtat(etat);
            FDrawOptions = options;
            bloc->FLinesIndex = 0;
            bloc->FOffsetNextInline = true;
            ApplyNodeStyle(*bloc);
          }
        }
        // The inline after this block starts a line of its own.
        if (parentAligne != nullptr) parentAligne->FOffsetNextInline = true;
      } else if (bloc->HasExplicitHAlign()) {
        bloc->StartLinesInfo();
      } else if (parentAligne != nullptr) {
        parentAligne->AddLineInfo(FCurrInline, ARect, APos);
      }
      FCurrInline = nullptr;
      resultat = LancerRoutineBloc(*bloc, ARect, APos, AMaxX);
    }
    FLastBlock = bloc;
    ApplyNodeStyle(*bloc);
    ResetLine();
    return resultat;
  }

  auto& enLigne = static_cast<THtmlInLine&>(ANode);
  FCurrInline = &enLigne;
  const bool coupure = enLigne.FInLineType == hiBr || enLigne.FInLineType == hiHr;
  if (!coupure) ApplyNodeStyle(enLigne);
  if (peinture && !ARedraw) {
    THtmlBlock* bloc = enLigne.ParentBlock();
    if (bloc != nullptr && bloc->HasExplicitHAlign() && bloc->FOffsetNextInline) {
      bloc->FOffsetNextInline = false;
      const int32_t decalage = bloc->NextLineInfo().LineOffsetX;
      if (enLigne.FInLineType != hiHr) APos.X += decalage;
    }
  }
  if (CheckOverflow(APos.Y, APos.Y, ARect)) return false;
  if (peinture) enLigne.FBckUpTopLeftPos = APos;
  const bool resultat = LancerRoutineEnLigne(enLigne, ARect, APos, AMaxX);
  enLigne.DrawNodeBorders(APos, AMaxX);
  ApplyNodeStyle(enLigne);
  if (APos.X > ARect.Left) FFirstOfTheLine = false;
  return resultat;
}

bool THtmlDocument::LancerRoutineBloc(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  switch (ABlock.FDrawFunc) {
    case TDrawHbNodeFunc::Division: return LayoutDivision(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::Table: return LayoutTableBlock(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::Heading: return LayoutHeading(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::List: return LayoutList(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::ListItem: return LayoutListItem(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::Blockquote: return LayoutBlockquote(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::FieldSet: return LayoutFieldSet(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::Caption: return LayoutCaption(ABlock, ARect, APos, AMaxX);
    case TDrawHbNodeFunc::Aucune: break;
  }
  return true;
}

bool THtmlDocument::LancerRoutineEnLigne(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  switch (ANode.FDrawFunc) {
    case TDrawHiNodeFunc::InlineContainer: return LayoutInlineContainer(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Text: return LayoutText(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Break: return LayoutBreak(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Rule: return LayoutRule(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Image: return LayoutImage(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Pictogram: return LayoutPictogram(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Input: return LayoutInput(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Select: return LayoutSelect(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::TextArea: return LayoutTextArea(ANode, ARect, APos, AMaxX);
    case TDrawHiNodeFunc::Aucune: break;
  }
  return true;
}

bool THtmlDocument::LayoutChildren(THtmlContent& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (ARect.Width() < 1) return ANode.ClipsOverflow();
  ApplyNodeStyle(ANode);
  // A block starts its lines without a blank; an inline element continues the line, where a blank
  // opening its text separates it from the word before ("<b>un</b><i> deux</i>").
  if (dynamic_cast<const THtmlInLine*>(&ANode) == nullptr) FIgnoreSpace = true;
  if (auto* bloc = dynamic_cast<THtmlBlock*>(&ANode)) bloc->NoterZoneLignes(ARect);
  if (&ANode == this) {
    const TSize m = FCanvas->TextExtent(u"M");
    FDefaultCharHeight = m.cy;
    FLineSpacingPx = RealDPISize(EspacementLignes(FLineSpacing));
    FComponentSpace = RealDPISize(3);
    FInputPadding = RealDPISize(1);
    FButtonSpace = m.cy;
    FMinInputWidth = 5 * m.cx;
    FMinButtonWidth = 2 * m.cx;
  }
  for (const auto& enfant : ANode.FChildNodes) {
    const bool place = LayoutNode(*enfant, ARect, APos, AMaxX, false);
    AMaxX = std::max(AMaxX, APos.X);
    if (place) continue;
    // What overflows a clipping child is cut away; anything else ends the layout.
    if (enfant->ClipsOverflow()) continue;
    MarkNotFullyVisible(ANode);
    return false;
  }
  return true;
}

void THtmlDocument::ApplyNodeStyle(THtmlContent& ANode) {
  FCurrContent = &ANode;
  if (!ANode.FAttrDecoded) {
    ANode.InheritStyles();
    ANode.FAttrDecoded = true;
  }
  TCanvas& canvas = *FCanvas;
  canvas.Font().SetColor(ANode.ColorFont());
  if (&ANode == this || ANode.ColorBack() == clNone) {
    canvas.Brush().SetStyle(bsClear);
    if (&ANode != this && FColors[fcsBkg] != clNone) FBckUpBrushColor = FColors[fcsBkg];
  } else {
    canvas.Brush().SetColor(ANode.ColorBack());
    canvas.Brush().SetStyle(bsSolid);
  }
  const int32_t taille = NodeFontSize(ANode);
  const String& nom = ANode.FftName.empty() ? FftName : ANode.FftName;
  TFont& police = canvas.Font();
  if (FCurrTxtSize.cy == 0 || police.Size() != taille || police.Style() != ANode.FftStyles || police.Name() != nom) {
    police.SetName(nom);
    police.SetStyle(ANode.FftStyles);
    police.SetSize(taille);
    FCurrTxtSize = canvas.TextExtent(u" ");
  }
  FLineSize = std::max(FLineSize, FCurrTxtSize.cy);
}

int32_t THtmlDocument::NodeFontSize(THtmlContent& ANode) {
  int32_t taille = FftSize;
  if (!FDrawOptions.Contient(doForceFontSize) || ANode.FOverrideFtSize) {
    if (ANode.FFtUnit == puPx && ANode.FftSize > 0) {
      // Pixels become points through the canvas font, at the canvas's resolution.
      TFont police;
      police.SetPixelsPerInch(FCanvas->Font().PixelsPerInch());
      police.SetHeight(ANode.FftSize);
      taille = std::abs(police.Size());
    } else if (ANode.FFtUnit == puPt && ANode.FftSize > 0) {
      taille = ANode.FftSize;
    }
  }
  taille += ANode.FDeltaFtSize;
  if (taille == 0) taille = FftSize;
  return RealSize(std::max(taille, 1));
}

bool THtmlDocument::NewLine(const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (FLineSize == 0) FLineSize = FCurrTxtSize.cy;
  const int32_t hauteur = FCurrContent != nullptr ? FCurrContent->GetLineHeight(CurrentLineHeight(), FLineSpacingPx)
                                                  : FLineSize + FLineSpacingPx;
  const TPoint fin = APos;
  SetPenX(APos, ARect.Left, AMaxX);
  if (THtmlBlock* bloc = BlocAligneCourant()) {
    if (Mesure())
      bloc->AddLineInfo(FCurrInline, ARect, fin);
    else
      APos.X += bloc->NextLineInfo().LineOffsetX;
  }
  if (CheckOverflow(APos.Y, APos.Y + hauteur, ARect) || ARect.Bottom < APos.Y + hauteur) return false;
  APos.Y += hauteur;
  ResetLine();
  FIgnoreSpace = true;
  return true;
}

bool THtmlDocument::EnsureLineStart(const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (APos.X == ARect.Left) return true;
  return NewLine(ARect, APos, AMaxX);
}

void THtmlDocument::ResetLine() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

int32_t THtmlDocument::CurrentLineHeight() {
  if (FLineSize == 0) {
    if (FCurrContent == nullptr) throw EContentException(String(RS_ContenuNul));
    ApplyNodeStyle(*FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

void THtmlDocument::ExtendMaxRight(const TRect& ARect, const TRect& AInner, int32_t AInnerMax, int32_t& AMaxX) {
  AMaxX = std::max(AMaxX, AInnerMax + ARect.Right - AInner.Right);
}

void THtmlDocument::MarkNotFullyVisible(THtmlContent& ANode) {
  for (THtmlContent* noeud = &ANode; noeud != nullptr; noeud = noeud->FParent) {
    noeud->FFullyVisible = false;
    if (noeud == this) break;
  }
}

}  // namespace orv
