// The layout of the blocks: their outer and border boxes, the background painted under them,
// divisions and paragraphs, headings, block quotes, captions, lists with their markers and field
// sets with their legend. Tables are laid out and drawn by their manager.
#include <algorithm>
#include <cmath>

#include "foundation/text/Numerotation.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

// A null node gives false, as does a node that is not a block, so callers may pass a parent or a
// last block that does not exist.
bool EstBlocDeType(const THtmlContent* ANode, std::initializer_list<TypeHtmlBlock> ATypes) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(ANode);
  return bloc != nullptr && std::find(ATypes.begin(), ATypes.end(), bloc->BlockType()) != ATypes.end();
}

// The number of a list item as its list writes it, without the final dot.
String TexteNumero(int32_t ANumero, TypeOlAttribute AStyle) {
  // The lower case styles are made from the upper case ones: item 4 is IV or iv, D or d. Numeric
  // leaves the switch for the plain number below.
  switch (AStyle) {
    case ABCUpper: return TNumerotation::IntToTypeNumerotation(ANumero, nABC);
    case ABCLower: return MinusculesInvariant(TNumerotation::IntToTypeNumerotation(ANumero, nABC));
    case RomanUpper: return TNumerotation::IntToTypeNumerotation(ANumero, NRoman);
    case RomanLower: return MinusculesInvariant(TNumerotation::IntToTypeNumerotation(ANumero, NRoman));
    case Numeric: break;
  }
  return IntToStr(ANumero);
}

// The first text run under the node that was placed, depth first.
THtmlInLine* PremierTextePlace(const THtmlContent& ANode) {
  for (const auto& enfant : ANode.ChildNodes()) {
    auto* enLigne = dynamic_cast<THtmlInLine*>(enfant.get());
    // A run has rectangles once it has been laid out, so this search gives a result just after the
    // content's layout; blank or unplaced runs are passed by.
    if (enLigne != nullptr && enLigne->InLineType() == hiText && !enLigne->Rects().empty()) return enLigne;
    if (THtmlInLine* trouve = PremierTextePlace(*enfant)) return trouve;
  }
  return nullptr;
}

// The options of a drawing put back when the scope ends, an exception included.
class TGardeOptions {
public:
  // The copy is taken here, so the guard must be declared before the options are changed; it holds
  // a reference, and the options must outlive it.
  explicit TGardeOptions(TypeDrawOptions& AOptions) : FOptions(AOptions), FSauvees(AOptions) {}
  ~TGardeOptions() { FOptions = FSauvees; }
  TGardeOptions(const TGardeOptions&) = delete;
  TGardeOptions& operator=(const TGardeOptions&) = delete;

private:
  TypeDrawOptions& FOptions;
  TypeDrawOptions FSauvees;
};

}  // namespace

// Opens the two boxes that EndBlockRects closes: FRects[0] is the outer box, FRects[1] the
// border's. Their bottoms are provisional. For an area from 0 to 200, a pen at 50 and margins of
// 10, the outer box is 0 to 200 from 50, the border's 10 to 190 from 60.
void THtmlDocument::BeginBlockRects(THtmlContent& ANode, const TRect& ARect, TPoint APos) {
  const int32_t base = ANode.GetBoxSize(ARect, true).cx;
  const TRect externe{ARect.Left, APos.Y, ARect.Right, APos.Y};
  TRect bordure = externe;
  bordure.Left = ARect.Left + ANode.GetMarginLeft(base);
  bordure.Right = ARect.Right - ANode.GetMarginRight(base);
  bordure.Top = APos.Y + ANode.GetMarginTop();
  ANode.FRects = {externe, bordure};
  if (Mesure()) ANode.FCalcRects = {externe};
}

void THtmlDocument::EndBlockRects(THtmlContent& ANode, const TRect& ARect, const TRect& AInner, TPoint& APos,
                                  int32_t& AMaxX) {
  // Content that left fewer than two rectangles would make the references below invalid, so the
  // boxes are opened again from where the pen now stands.
  if (ANode.FRects.size() < 2) BeginBlockRects(ANode, ARect, APos);
  TRect& externe = ANode.FRects[0];
  TRect& bordure = ANode.FRects[1];
  // A block that clips takes its height from the inner rectangle, whatever its content needs.
  // Otherwise the content decides and the declared height is a minimum: with an inner top of 20
  // and a height of 100, a pen at 70 gives 120, a pen at 150 stays at 150.
  if (ANode.ClipsOverflow()) {
    externe.Bottom = AInner.Bottom;
  } else {
    externe.Bottom = APos.Y;
    const int32_t hauteur = ANode.GetBoxSize(ARect, false).cy;
    if (hauteur > 0) externe.Bottom = std::max(externe.Bottom, AInner.Top + hauteur);
    if (FSizeOverflow && externe.Bottom <= externe.Top) externe.Bottom = AInner.Bottom;
  }
  const int32_t largeurBordure = ANode.GetMaxBorderWidth();
  // Computed before LostBottom is added to the outer box: the border's bottom counts the bottom
  // padding and border from the end of the content.
  bordure.Bottom = externe.Bottom + ANode.GetPaddingBottom() + largeurBordure;
  externe.Bottom += ANode.LostBottom();
  bordure.Right = AInner.Right + ANode.GetPaddingRight(ANode.GetBoxSize(ARect, true).cx) + largeurBordure;
  // The border is drawn centred on the box's edge, with a pen as wide as the border.
  const int32_t demi = largeurBordure / 2;
  // With a border of 4, edges at 10 and 110 become 12 and 108, so the whole stroke stays inside
  // the box. An odd width is halved downwards: 3 moves the edges by 1.
  bordure = TRect{bordure.Left + demi, bordure.Top + demi, bordure.Right - demi, bordure.Bottom - demi};
  SetPenX(APos, ARect.Left, AMaxX);
  APos.Y = externe.Bottom;
  if (Mesure()) ANode.FCalcRects = {externe};
}

// Lays out the content and closes the boxes, with the background under it when there is one. The
// content function may run twice, so what it accumulates must be reset inside it; the callers
// declare their inner maximum and clear the lines' information there for that reason.
bool THtmlDocument::AvecFond(THtmlContent& ANode, const TRect& ARect, const TRect& AInner, TPoint& APos, int32_t& AMaxX,
                             const std::function<bool(TPoint&, int32_t&)>& AContenu) {
  // When measuring, or without a background colour, one pass is enough as nothing has to be
  // painted beneath.
  if (Mesure() || ANode.ColorBack() == clNone) {
    const bool place = AContenu(APos, AMaxX);
    EndBlockRects(ANode, ARect, AInner, APos, AMaxX);
    return place;
  }
  // The box's height is known only once its content is measured: the background first, then the
  // content painted over it.
  const TPoint debut = APos;
  // Taken before the measuring pass, so that the painting pass starts from the very same state.
  const TEtatMiseEnPage avant = SauverEtat();
  bool place;
  {
    TGardeOptions garde(FDrawOptions);
    FDrawOptions.Inclure(doCalcSize);
    place = AContenu(APos, AMaxX);
  }
  EndBlockRects(ANode, ARect, AInner, APos, AMaxX);
  FCanvas->Brush().SetColor(ANode.ColorBack());
  FCanvas->Brush().SetStyle(bsSolid);
  FCanvas->FillRect(ANode.FRects[1]);
  const TPoint fin = APos;
  // The second pass may overwrite the block's rectangles, so the measured ones are kept aside and
  // put back after it.
  const TRect boites[] = {ANode.FRects[0], ANode.FRects[1]};
  const TEtatMiseEnPage apres = SauverEtat();
  RestaurerEtat(avant);
  TPoint plume = debut;
  int32_t maxX = AMaxX;
  // This pass works on its own pen and maximum, and its result is ignored. What the caller
  // receives, position, state and success, comes from the measuring pass.
  AContenu(plume, maxX);
  ANode.FRects = {boites[0], boites[1]};
  APos = fin;
  RestaurerEtat(apres);
  return place;
}

bool THtmlDocument::ParagraphStart(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
  // The boxes are opened before the blank line that may follow, so they begin above it.
  BeginBlockRects(ABlock, ARect, APos);
  // No blank line after a paragraph or a quote, which may have left its own, nor directly inside a
  // paragraph, an item or a quote, nor in compact mode. ParagraphEnd applies the same rule to the
  // parent.
  if (EstBlocDeType(FLastBlock, {hbP, hbBlockquote}) || EstBlocDeType(ABlock.FParent, {hbP, hbLi, hbBlockquote}) ||
      FDrawOptions.Contient(doCompactMode))
    return true;
  return NewLine(ARect, APos, AMaxX);
}

bool THtmlDocument::ParagraphEnd(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const bool compact = FDrawOptions.Contient(doCompactMode);
  // In compact mode a paragraph without text takes no line: the pen just goes back to the left
  // edge.
  if (compact && !FTextHappened) {
    SetPenX(APos, ARect.Left, AMaxX);
    return true;
  }
  // The mark is raised for the line break alone and lowered before the result is looked at, so
  // that a failure cannot leave it set.
  ABlock.FEndingBlock = true;
  const bool fini = EnsureLineStart(ARect, APos, AMaxX);
  ABlock.FEndingBlock = false;
  if (!fini) return false;
  if (compact || EstBlocDeType(ABlock.FParent, {hbP, hbLi, hbBlockquote})) return true;
  return NewLine(ARect, APos, AMaxX);
}

bool THtmlDocument::LayoutDivision(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const bool paragraphe = ABlock.FBlockType == hbP;
  if (paragraphe) {
    if (!ParagraphStart(ABlock, ARect, APos, AMaxX)) return false;
  } else {
    if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
    BeginBlockRects(ABlock, ARect, APos);
  }
  // Cleared before the children, so that afterwards it tells whether text was written since this
  // block began; without any, a division adds no line of its own.
  FTextHappened = false;
  const TRect interieur = ABlock.GetContentRect(ARect, APos);
  APos = TPoint{interieur.Left, interieur.Top};
  // A declared height is checked as a whole before anything is drawn, so a block that does not fit
  // is refused here rather than begun.
  if (CheckOverflow(APos.Y, APos.Y + ABlock.GetBoxSize(ARect, false).cy + ABlock.LostBottom(), ARect)) return false;
  const bool place = AvecFond(ABlock, ARect, interieur, APos, AMaxX, [&](TPoint& APlume, int32_t& AMax) {
    ABlock.ClearLinesInfo();
    // The content measures its right edge apart, from zero; ExtendMaxRight then carries it over to
    // the maximum of the outer area.
    int32_t maxInterieur = 0;
    bool ok = LayoutChildren(ABlock, interieur, APlume, maxInterieur);
    ExtendMaxRight(ARect, interieur, maxInterieur, AMax);
    if (FFirstOfTheLine) SetPenX(APlume, ARect.Left, AMax);
    if (paragraphe) {
      // The call stands before "&& ok" so that it runs even when the children failed: the
      // paragraph is still closed, and the failure is still returned.
      ok = ParagraphEnd(ABlock, ARect, APlume, AMax) && ok;
    } else if (FTextHappened) {
      ABlock.FEndingBlock = true;
      ok = EnsureLineStart(ARect, APlume, AMax) && ok;
      ABlock.FEndingBlock = false;
    }
    return ok;
  });
  // The borders come last, once AvecFond has closed the boxes and painted background and content;
  // before that the bottom is not known.
  ABlock.DrawNodeBorders(APos, AMaxX);
  return place;
}

bool THtmlDocument::LayoutHeading(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  // Unlike a paragraph, a heading asks for its new line before opening its boxes, so they begin
  // below the space. It does so at both ends whether or not it holds text, and compact mode makes
  // no difference.
  if (!NewLine(ARect, APos, AMaxX)) return false;
  BeginBlockRects(ABlock, ARect, APos);
  FTextHappened = false;
  const TRect interieur = ABlock.GetContentRect(ARect, APos);
  APos = TPoint{interieur.Left, interieur.Top};
  const bool place = AvecFond(ABlock, ARect, interieur, APos, AMaxX, [&](TPoint& APlume, int32_t& AMax) {
    ABlock.ClearLinesInfo();
    int32_t maxInterieur = 0;
    bool ok = LayoutChildren(ABlock, interieur, APlume, maxInterieur);
    ExtendMaxRight(ARect, interieur, maxInterieur, AMax);
    ABlock.FEndingBlock = true;
    ok = NewLine(ARect, APlume, AMax) && ok;
    ABlock.FEndingBlock = false;
    return ok;
  });
  ABlock.DrawNodeBorders(APos, AMaxX);
  return place;
}

bool THtmlDocument::LayoutBlockquote(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (!ParagraphStart(ABlock, ARect, APos, AMaxX)) return false;
  // With lines of 16 the indent is 48: a box 400 wide starting at 0 leaves its content from 48 to
  // 352.
  const int32_t retrait = 3 * CurrentLineHeight();
  APos.X = ARect.Left + retrait;
  const TSize boite = ABlock.GetBoxSize(ARect, true);
  // Indented on both sides; never lower than the area itself.
  const TRect interieur{APos.X, APos.Y, ARect.Left + boite.cx - retrait, std::min(APos.Y + boite.cy, ARect.Bottom)};
  const bool place = AvecFond(ABlock, ARect, interieur, APos, AMaxX, [&](TPoint& APlume, int32_t& AMax) {
    int32_t maxInterieur = 0;
    bool ok = LayoutChildren(ABlock, interieur, APlume, maxInterieur);
    ok = ParagraphEnd(ABlock, ARect, APlume, AMax) && ok;
    ExtendMaxRight(ARect, interieur, maxInterieur, AMax);
    return ok;
  });
  ABlock.DrawNodeBorders(APos, AMaxX);
  return place;
}

// The content gets the whole area, which also serves as the inner rectangle when the boxes are
// closed. Neither a background nor borders are drawn here.
bool THtmlDocument::LayoutCaption(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  FTextHappened = false;
  BeginBlockRects(ABlock, ARect, APos);
  ABlock.ClearLinesInfo();
  bool place = LayoutChildren(ABlock, ARect, APos, AMaxX);
  if (FTextHappened) {
    ABlock.FEndingBlock = true;
    place = EnsureLineStart(ARect, APos, AMaxX) && place;
    ABlock.FEndingBlock = false;
  }
  EndBlockRects(ABlock, ARect, ARect, APos, AMaxX);
  return place;
}

bool THtmlDocument::LayoutTableBlock(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
  ABlock.ClearLinesInfo();
  const TRect interieur = ABlock.GetContentRect(ARect, APos);
  APos = TPoint{interieur.Left, interieur.Top};
  // The manager is made at the first layout and stays with the block, so the sizes found by a
  // measure are still there when the table is drawn.
  if (ABlock.FTM == nullptr) ABlock.FTM = std::make_unique<TTableManager>(ABlock);
  TTableManager& table = *ABlock.FTM;
  table.Canvas = FCanvas;
  bool place;
  if (Mesure()) {
    place = table.LayoutTable(interieur, APos);
  } else {
    // Measured again just when the width differs from the one the manager last worked with;
    // otherwise the earlier sizes serve.
    if (table.AreaWidthChanged(interieur)) {
      // The cells' sizes must be known before the first is drawn; the measure leaves the layout
      // state as it found it.
      const TEtatMiseEnPage etat = SauverEtat();
      TPoint plume = APos;
      {
        TGardeOptions garde(FDrawOptions);
        FDrawOptions.Inclure(doCalcSize);
        table.LayoutTable(interieur, plume);
      }
      RestaurerEtat(etat);
    }
    place = table.DrawTable(interieur, APos);
  }
  // An empty table, or one that was not placed, does not move the pen on.
  if (place && !table.Vide()) table.AdvanceAfterTable(APos);
  // A table keeps a single rectangle, not the outer and border pair of the other blocks: code that
  // reads FRects[1] must not be used on it. FCalcRects takes WidthOrigine instead of WidthFinal.
  ABlock.FRects = {TRect{interieur.Left, interieur.Top, interieur.Left + table.WidthFinal, APos.Y}};
  ABlock.FCalcRects = {TRect{interieur.Left, interieur.Top, interieur.Left + table.WidthOrigine, APos.Y}};
  // While measuring, an expanded table reports WidthOrigine, so that the width it was stretched to
  // does not count as a need of its content.
  const bool naturelle = Mesure() && table.Layout == TTableManager::tlExpanded;
  AMaxX = std::max(AMaxX, interieur.Left + (naturelle ? table.WidthOrigine : table.WidthFinal));
  APos.X = ARect.Left;
  return place;
}

bool THtmlDocument::LayoutList(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  // A nested list works on the state of its own: the outer list goes on with its own numbering,
  // counter and marker column once it ends.
  struct TEtatListe {
    THtmlBlock* Liste;
    bool Sequence;
    int32_t Compteur;
    int32_t Colonne;
  };
  const TEtatListe exterieure{FCurrentUlOl, FOlSequence, FLiCounter, FLiLeftSpace};
  ++FLiIndent;
  // From here on each return must go through this function; a plain return would leave the depth
  // one too high and the outer list with this list's numbering.
  const auto finir = [&](bool APlace) {
    --FLiIndent;
    FCurrentUlOl = exterieure.Liste;
    FOlSequence = exterieure.Sequence;
    FLiCounter = exterieure.Compteur;
    FLiLeftSpace = exterieure.Colonne;
    return APlace;
  };
  if (!EnsureLineStart(ARect, APos, AMaxX)) return finir(false);
  BeginBlockRects(ABlock, ARect, APos);
  FCurrentUlOl = &ABlock;
  FOlSequence = ABlock.FBlockType == hbOl;
  FLiCounter = 0;
  if (FOlSequence) {
    // Just the direct items are counted, not those of nested lists. The last number sets the
    // column for all of them: if "12" is 14 wide, the column is 21.
    FLiCounter = static_cast<int32_t>(std::count_if(ABlock.FChildNodes.begin(), ABlock.FChildNodes.end(),
                                                    [](const auto& AE) { return EstBlocDeType(AE.get(), {hbLi}); }));
    String dernier = TexteNumero(FLiCounter, ABlock.FOlAttribute);
    // Roman numerals grow irregularly: the column is made for twice the last one.
    if (ABlock.FOlAttribute == RomanUpper || ABlock.FOlAttribute == RomanLower) dernier += dernier;
    // The count was borrowed to write the last number; LayoutListItem adds one before it uses the
    // counter, so the first item is 1.
    FLiCounter = 0;
    FLiLeftSpace = static_cast<int32_t>(std::trunc(FCanvas->TextWidth(dernier) * 1.5));
  } else {
    FLiLeftSpace = RendreImpair(FDefaultCharHeight / 3, true);
  }
  TRect interieur = ABlock.GetContentRect(ARect, APos);
  // At least one line has to fit, even when the list declares no height, so that a list is not
  // begun where its first item could not stand.
  const int32_t hauteur = std::max(ABlock.GetBoxSize(ARect, false).cy, CurrentLineHeight());
  if (CheckOverflow(APos.Y, APos.Y + hauteur + ABlock.LostBottom(), ARect)) return finir(false);
  interieur.Left += FDefaultCharHeight;
  APos = TPoint{interieur.Left, interieur.Top};
  const bool place = AvecFond(ABlock, ARect, interieur, APos, AMaxX, [&](TPoint& APlume, int32_t& AMax) {
    return LayoutChildren(ABlock, interieur, APlume, AMax);
  });
  ABlock.DrawNodeBorders(APos, AMaxX);
  return finir(place);
}

bool THtmlDocument::LayoutListItem(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const TRect interieur = ABlock.GetContentRect(ARect, APos);
  const int32_t hauteurLigne = CurrentLineHeight();
  if (CheckOverflow(APos.Y, APos.Y + hauteurLigne, ARect)) return false;
  const int32_t puce = RendreImpair(FDefaultCharHeight / 3, true);
  // The marker ends here and the content starts one bullet's width further. With an inner left of
  // 40, a column of 21 and a bullet of 5, a number ends at 66 and its text starts at 71; in a
  // bulleted list, where the column is 5, these are 45 and 50.
  int32_t marqueur = interieur.Left + FLiLeftSpace;
  if (FOlSequence) {
    marqueur += puce;
    ++FLiCounter;
  }
  const int32_t numero = FLiCounter;
  const int32_t haut = APos.Y;
  TRect contenu = interieur;
  contenu.Left = marqueur + puce;
  // One line high for now; the real bottom is set once the content is placed.
  ABlock.FRects = {TRect{contenu.Left, haut, interieur.Right, haut + hauteurLigne}};
  SetPenX(APos, contenu.Left, AMaxX);
  if (!LayoutChildren(ABlock, contenu, APos, AMaxX)) return false;
  const auto& enfants = ABlock.FChildNodes;
  // An empty item still takes a line, so that its marker has a place of its own.
  if (enfants.empty()) {
    if (!NewLine(contenu, APos, AMaxX)) return false;
  } else if (!EstBlocDeType(enfants.back().get(), {hbUl, hbOl}) && APos.X != contenu.Left) {
    if (!NewLine(contenu, APos, AMaxX)) return false;
  }
  ABlock.FRects[0].Bottom = APos.Y;
  if (!Mesure()) {
    const int32_t compteur = FLiCounter;
    // PaintListMarker reads the number from FLiCounter, so this item's own is put there for the
    // call, whatever the content left in it. The marker is painted after the content because a
    // bullet takes its style from the first text placed.
    FLiCounter = numero;
    PaintListMarker(ABlock, marqueur, haut, hauteurLigne);
    FLiCounter = compteur;
  }
  if (CheckOverflow(APos.Y, APos.Y + ABlock.LostBottom(), ARect)) return false;
  APos.Y += ABlock.LostBottom();
  SetPenX(APos, ARect.Left, AMaxX);
  return true;
}

void THtmlDocument::PaintListMarker(THtmlBlock& AItem, int32_t AMarqueur, int32_t ATop, int32_t AHauteurLigne) {
  TCanvas& canvas = *FCanvas;
  const int32_t puce = RendreImpair(FDefaultCharHeight / 3, true);
  if (FOlSequence) {
    ApplyNodeStyle(AItem);
    canvas.Brush().SetStyle(bsClear);
    const TypeOlAttribute style = FCurrentUlOl != nullptr ? FCurrentUlOl->FOlAttribute : Numeric;
    const String texte = TexteNumero(FLiCounter, style) + u".";
    // Aligned on the right, from the left edge of the whole destination: the dots of 9. and 10.
    // line up, and a number wider than its column runs out to the left instead of being cut.
    TRect rect{FDestRect.Left, ATop, AMarqueur, ATop + AHauteurLigne};
    DrawTextW(canvas, texte, rect, DT_RIGHT | DT_NOPREFIX);
    return;
  }
  if (THtmlInLine* texte = PremierTextePlace(AItem)) ApplyNodeStyle(*texte);
  // The item's own font colour wins when it is set; otherwise the bullet is dark grey, whatever
  // the colour of its text.
  const TColor couleur = AItem.FColors[fcsFont] != clNone ? AItem.ColorFont() : RGB(75, 75, 75);
  canvas.Brush().SetColor(couleur);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Pen().SetColor(couleur);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(RealDPISize(1));
  TypeUlAttribute forme = FCurrentUlOl != nullptr ? FCurrentUlOl->FUlAttribute : ulNone;
  // Without a shape of its own the list takes one by depth, five in turn: depth 1 gives value 0,
  // depth 5 gives 4, depth 6 gives 0 again. The order of the enumeration's first five values
  // therefore matters.
  if (forme == ulNone) forme = static_cast<TypeUlAttribute>((std::max(FLiIndent, 1) - 1) % 5);
  // Centred on the first line: a bullet of 5 in a line of 20 starts 7 below its top, and its right
  // edge is the marker's position.
  const int32_t y = ATop + (AHauteurLigne - puce) / 2;
  const TRect carre{AMarqueur - puce, y, AMarqueur, y + puce};
  switch (forme) {
    case Disc: Ellipse(carre); break;
    case Square: Rectangle(carre); break;
    case Circle:
      canvas.Brush().SetStyle(bsClear);
      Ellipse(carre);
      break;
    case Dash: DrawTick(canvas, AMarqueur - puce, ATop + AHauteurLigne / 2, puce, tkLigne, couleur, clWhite); break;
    case Arrow:
      DrawTick(canvas, AMarqueur - FDefaultCharHeight / 2, ATop + AHauteurLigne / 4, AHauteurLigne / 2, tkArrow,
               couleur, couleur);
      break;
    case ulNone: break;
  }
}

bool THtmlDocument::LayoutFieldSet(THtmlBlock& ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
  BeginBlockRects(ABlock, ARect, APos);
  TRect interieur = ABlock.GetContentRect(ARect, APos);
  const int32_t hautExterne = APos.Y;
  THtmlBlock* legende = nullptr;
  // Just the first child can be the legend; one placed further on is laid out as ordinary content.
  if (!ABlock.FChildNodes.empty() && EstBlocDeType(ABlock.FChildNodes.front().get(), {hbLegend}))
    legende = static_cast<THtmlBlock*>(ABlock.FChildNodes.front().get());
  const TRect zoneLegende{interieur.Left + FButtonSpace, hautExterne, interieur.Right - FButtonSpace, ARect.Bottom};
  TRect boiteLegende;
  if (legende != nullptr) {
    TPoint plume{zoneLegende.Left, zoneLegende.Top};
    int32_t maxLegende = zoneLegende.Left;
    bool mesuree;
    {
      // The legend is measured first, since its height decides where the frame and the content
      // begin. The guard puts both options back before anything is drawn.
      TGardeOptions garde(FDrawOptions);
      FDrawOptions.Inclure(doCalcSize);
      FDrawOptions.Exclure(doMultiPages);
      mesuree = LayoutDivision(*legende, zoneLegende, plume, maxLegende);
    }
    if (!mesuree) {
      // The cut is set at the top of the field set, so that it falls before the frame and not
      // inside the legend.
      FCurrentCut = APos.Y;
      return false;
    }
    const int32_t hauteur = plume.Y - zoneLegende.Top;
    boiteLegende = TRect{zoneLegende.Left, zoneLegende.Top, std::min(maxLegende, zoneLegende.Right), plume.Y};
    // The frame's top goes down by half the legend's height and the content by all of it: for a
    // legend of 20, the line runs 10 lower, through its middle, and the content starts 20 lower.
    ABlock.FRects[1].Top += hauteur / 2;
    interieur.Top += hauteur;
    // Measuring the legend applied styles of its own; the block's is put back for the content.
    ApplyNodeStyle(ABlock);
  }
  APos = TPoint{interieur.Left, interieur.Top};
  const bool place = AvecFond(ABlock, ARect, interieur, APos, AMaxX, [&](TPoint& APlume, int32_t& AMax) {
    ABlock.ClearLinesInfo();
    // Reset inside the function, which may run twice, and after the legend's measure, whose text
    // must not count as content.
    FTextHappened = false;
    int32_t maxInterieur = 0;
    bool ok = true;
    for (const auto& enfant : ABlock.FChildNodes) {
      // The legend is placed apart, before and after this loop; laid out here it would appear a
      // second time within the content.
      if (enfant.get() == legende) continue;
      ok = LayoutNode(*enfant, interieur, APlume, maxInterieur, false);
      maxInterieur = std::max(maxInterieur, APlume.X);
      if (!ok) break;
    }
    ExtendMaxRight(ARect, interieur, maxInterieur, AMax);
    if (ok && FTextHappened) {
      ABlock.FEndingBlock = true;
      ok = EnsureLineStart(ARect, APlume, AMax);
      ABlock.FEndingBlock = false;
    }
    return ok;
  });
  // Drawn after AvecFond, whose background starts at the middle of the legend and would cover its
  // lower half.
  if (legende != nullptr && !Mesure()) {
    // Over the frame's top line, which stops on each side of it.
    TPoint plume{zoneLegende.Left, zoneLegende.Top};
    int32_t maxLegende = zoneLegende.Left;
    LayoutDivision(*legende, zoneLegende, plume, maxLegende);
    const int32_t base = legende->GetBoxSize(zoneLegende, true).cx;
    // The margins are taken off so that the box kept for the legend, now a single rectangle, is
    // the part the frame's line has to leave free. This must be done before the borders are drawn.
    boiteLegende.Left += legende->GetMarginLeft(base);
    boiteLegende.Right -= legende->GetMarginRight(base);
    legende->FRects = {boiteLegende};
  }
  ABlock.DrawNodeBorders(APos, AMaxX);
  return place;
}

}  // namespace orv
