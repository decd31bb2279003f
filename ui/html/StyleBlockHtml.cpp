// The style of blocks: their attributes, the declarations only blocks take, the colours and cell
// padding of tables, rows and cells, and the frame of field sets around their legend.
#include <algorithm>

#include "platform/vcl/Canvas.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/LongueursHtml.h"

namespace orv {
namespace {

// Turns the attributes of a block into fields and later draws from them. SetAttribute and
// SetStyleProperty run the THtmlContent version as well as their own cases, and a style
// declaration goes from the first to the second through AppliquerDeclarationStyle. InheritStyles
// then completes tables, rows and cells from their ancestors, so the attributes of those ancestors
// must be read before it runs. DrawBorders relies on the rectangles in FRects and handles only
// field sets itself.
consteval int32_t ProprieteBloc(StringView ANom) { return PositionMot(ProprietesCss, ANom); }
consteval int32_t AttributBloc(StringView ANom) { return PositionMot(AttributsHtml, ANom); }

// Spans of 1 or less mean no span.
int32_t LireEtendue(StringView AValeur) {
  const int32_t etendue = ParseAbsNumber(AValeur);
  // A span of 1 must not be stored: the table code tests spans with "<= 0" and with "> 1", and a 1
  // would fall between the two.
  return etendue <= 1 ? 0 : etendue;
}

}  // namespace

void THtmlBlock::SetAttribute(StringView AName, int32_t AAttribute, StringView AValue) {
  THtmlContent::SetAttribute(AName, AAttribute, AValue);
  switch (AAttribute) {
    case AttributBloc(u"style"):
      switch (FBlockType) {
        case hbHead:
        case hbMeta:
        case hbScript:
        case hbLink:
        case hbCaption: break;
        // For a style, AName holds the name of one CSS property, such as "line-height", and AValue
        // its value.
        default: AppliquerDeclarationStyle(AName, AValue); break;
      }
      break;
    case AttributBloc(u"type"):
      if (FBlockType == hbUl) LireMotCle(MotsUlAttribute, AValue, FUlAttribute);
      if (FBlockType == hbOl) LireMotCle(MotsOlAttribute, AValue, FOlAttribute);
      break;
    case AttributBloc(u"rowspan"): FRowSpan = LireEtendue(AValue); break;
    case AttributBloc(u"colspan"): FColSpan = LireEtendue(AValue); break;
    // On a row or cell this value lasts only until InheritStyles replaces it with the padding of
    // the nearest table.
    case AttributBloc(u"cellpadding"): FCellPadding = ParseAbsNumber(AValue); break;
    default: break;
  }
}

bool THtmlBlock::SetStyleProperty(int32_t AProperty, StringView AValue) {
  if (THtmlContent::SetStyleProperty(AProperty, AValue)) return true;
  switch (AProperty) {
    case ProprieteBloc(u"line-height"):
      // A value without a unit, such as 1.5, is a multiple and goes to FLineHFactor; the height is
      // then cleared so that the two do not compete.
      if (ParseLength(AValue, FLineHeight, FLineHPerCent, true) == puNotDefined) {
        FLineHFactor = ParseFloatValue(AValue);
        FLineHeight = 0;
      }
      return true;
    case ProprieteBloc(u"list-style-type"): LireMotCle(MotsUlAttribute, AValue, FUlAttribute); return true;
    case ProprieteBloc(u"transform"): {
      constexpr StringView kRotation = u"rotate(";
      // Without "rotate(" the angle stays as it was, yet the property still counts as handled. The
      // sign survives the remainder: -90 stays -90 and does not become 270.
      const size_t position = AValue.find(kRotation);
      // Three characters only: "rotate(1000deg)" turns by 100 degrees.
      if (position != StringView::npos)
        FTextAngle = ParseNumber(AValue.substr(position + kRotation.size(), 3), 0) % 360;
      return true;
    }
    default: return false;
  }
}

void THtmlBlock::InheritStyles() {
  THtmlContent::InheritStyles();
  if (FBlockType != hbTable && FBlockType != hbTr && !EstCellule()) return;
  bool recherche = true;
  bool gris = false;
  const THtmlBlock* table = nullptr;
  // The walk starts at the node itself and ends at the nearest table. A cell without a colour in a
  // red row takes the red and stops looking for colours, but the walk goes on because the padding
  // still needs the table.
  for (const THtmlContent* noeud = this; noeud != nullptr && table == nullptr; noeud = noeud->FParent) {
    const auto* bloc = dynamic_cast<const THtmlBlock*>(noeud);
    if (bloc == nullptr) continue;
    const TColor fond = bloc->FColors[fcsBkg];
    switch (bloc->FBlockType) {
      case hbTd:
        if (recherche && fond != clNone) {
          FColors[fcsBkg] = fond;
          recherche = false;
        }
        break;
      case hbTh:
        if (!recherche) break;
        if (fond != clNone) {
          FColors[fcsBkg] = fond;
          recherche = false;
        } else {
          FColors[fcsBkg] = GetCouleurFondGris();
          FColors[fcsFont] = GetCouleurTexte(true);
          // The grey is provisional: a row without a colour leaves it in place, while a coloured
          // row or table still replaces the background. The text colour set here stays.
          gris = true;
        }
        break;
      case hbTr:
        if (!recherche) break;
        if (fond != clNone) {
          FColors[fcsBkg] = fond;
          recherche = false;
        } else if (!gris) {
          FColors[fcsBkg] = clNone;
        }
        break;
      case hbTable:
        if (recherche && fond != clNone) FColors[fcsBkg] = fond;
        table = bloc;
        break;
      default: break;
    }
  }
  // Every row and cell has its own table's padding (an enclosing table's does not count).
  if (table != nullptr) FCellPadding = table->FCellPadding;
}

void THtmlBlock::DrawBorders() {
  // The frame is read from FRects[1], hence the test for two rectangles; the document is tested
  // before its canvas is asked for.
  if (FBlockType != hbFieldSet || GetMaxBorderWidth() <= 0 || FRects.size() < 2 || FDocument == nullptr ||
      FDocument->Canvas() == nullptr) {
    THtmlContent::DrawBorders();
    return;
  }
  DessinerCadreFieldSet(std::min(GetMaxBorderWidth(), FDocument->LineSpacingPixels()));
}

void THtmlBlock::DessinerCadreFieldSet(int32_t ALargeur) {
  TCanvas& canvas = *FDocument->Canvas();
  const TRect cadre = FRects[1];
  // Lines end on their last pixel: the frame's right and bottom lines are its last column and row.
  const int32_t droite = cadre.Right - 1;
  const int32_t bas = cadre.Bottom - 1;
  const int32_t w = ALargeur;
  const THtmlBlock* legende = nullptr;
  // A legend interrupts the frame only as the first child, and only once it has been given a
  // rectangle.
  if (!FChildNodes.empty()) {
    const auto* premier = dynamic_cast<const THtmlBlock*>(FChildNodes.front().get());
    if (premier != nullptr && premier->FBlockType == hbLegend && !premier->FRects.empty()) legende = premier;
  }
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(w);
  canvas.Pen().SetColor(FBorderColors[bTop]);
  if (legende != nullptr) {
    const TRect texte = legende->FRects.front();
    // The top line runs at half the height of the legend: with Top 10, Height 20 and w 2, y is 18.
    const int32_t y = texte.Top + texte.Height() / 2 - w;
    // The line is left open: it starts w pixels left of the legend, goes round by the bottom and
    // ends w pixels to its right, so nothing crosses the text.
    const TPoint trace[] = {{texte.Left - w, y}, {cadre.Left, y}, {cadre.Left, bas},
                            {droite, bas},       {droite, y},     {texte.Right + w, y}};
    canvas.Polyline(trace);
    // The background's line under the top border, left and right of the legend, inside the frame.
    canvas.Pen().SetColor(FDocument->CouleurFenetre());
    const int32_t ligne = y + w;
    const int32_t gauche = cadre.Left + w;
    const int32_t fin = droite - w;
    // Both ends are held inside the frame, so a legend as wide as the frame gives empty segments,
    // which the tests below skip.
    const int32_t avant = std::min(texte.Left - w, fin);
    const int32_t apres = std::max(texte.Right + w, gauche);
    if (avant > gauche) FDocument->Line(TPoint{gauche, ligne}, TPoint{avant, ligne});
    if (fin > apres) FDocument->Line(TPoint{apres, ligne}, TPoint{fin, ligne});
    return;
  }
  // FrameRect paints with the brush, so the border colour has to be set there as well as on the
  // pen.
  canvas.Brush().SetColor(FBorderColors[bTop]);
  canvas.FrameRect(cadre);
  canvas.Pen().SetColor(FDocument->CouleurFenetre());
  FDocument->Line(TPoint{cadre.Left + w, cadre.Top + w}, TPoint{droite - w, cadre.Top + w});
}

}  // namespace orv
