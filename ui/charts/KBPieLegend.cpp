/*
 * Lays out a chart's values as rows of text, running the same layout code twice when the control
 * sizes itself. Repaint raises FMesure so that DessinerContenu adds up widths and heights into
 * FSizes, sets the bounds from them, then repaints with the flag down. DessinerContenu sorts the
 * values into blocks, and DessinerLignes places the rows and notes in ValLgdRect where they went.
 * ValeurAuPointLegende reads those rectangles back for the mouse and hint handlers, so hits follow
 * the last real drawing. Values, colours and the total are read from the chart at each pass, not
 * copied here.
 */
#include "ui/charts/KBPieLegend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"

namespace orv {

namespace {

bool ValeurNulle(const TGraphValue& AValue) { return std::isnan(AValue.ValDouble) || AValue.ValDouble == 0; }

// Takes the decimal format for a positive number with a fraction: in the value column 12.5 gives
// "12.50" and 12 gives "12". NaN and infinities show as 0, since casting them to int64_t is
// undefined.
String TexteColonne(double AValeur, StringView AFormatDecimal, StringView AFormatEntier) {
  if (std::isfinite(AValeur) && AValeur - std::trunc(AValeur) > 0) return Format(AFormatDecimal, {AValeur});
  return Format(AFormatEntier, {static_cast<int64_t>(std::isfinite(AValeur) ? std::trunc(AValeur) : 0)});
}

}  // namespace

// Pixel measures worked out by DessinerContenu at each pass and handed to DessinerLignes: the
// column widths, the small margin M, the wider gap S between columns and the text height H0.
struct TKBPieLegend::Colonnes {
  int32_t Boite = 0;
  int32_t Nom = 0;
  int32_t Valeur = 0;
  int32_t Pourcentage = 0;
  int32_t M = 0;
  int32_t S = 0;
  int32_t H0 = 0;
};

TKBPieLegend::TKBPieLegend(TComponent* AOwner) : TKBDoubleBufferedCtrl(AOwner) {
  InitialiserPoliceStandard(&Font());
  SetBounds(Left(), Top(), 200, 200);
  SetColor(TKBPieGraph::CouleurInitiale);
}

// The chart keeps a plain pointer to its legend, which would dangle if the chart were not told
// here.
TKBPieLegend::~TKBPieLegend() {
  if (FGraph) FGraph->Notification(this);
}

void TKBPieLegend::Assign(const TComponent& ASource) {
  const auto* source = dynamic_cast<const TKBPieLegend*>(&ASource);
  if (!source) throw EInvalidCast(String(SInvalidCast));
  if (source == this) return;
  FSizes = {};
  Font().Assign(source->Font());
  SetBounds(source->Left(), source->Top(), source->Width(), source->Height());
  FCaption = source->FCaption;
  SetColor(source->Color());
  SetShowHint(source->ShowHint());
  FEdges = source->FEdges;
  FEdgeClr = source->FEdgeClr;
  FGraph = source->FGraph;
  FColumns = source->FColumns;
}

void TKBPieLegend::SetEdges(TBevelEdges AValue) {
  FEdges = AValue;
  Repaint();
}

void TKBPieLegend::SetEdgeClr(TColor AValue) {
  FEdgeClr = AValue;
  Repaint();
}

void TKBPieLegend::SetColumns(TColumns AValue) {
  FColumns = AValue;
  Repaint();
}

void TKBPieLegend::Repaint() {
  if (AutoSize && Align() != alClient) {
    FMesure = true;
    // Lowers the flag even when the measuring pass throws; left up, later drawings would lay out
    // rows without painting them.
    struct Fin {
      bool& Mesure;
      ~Fin() { Mesure = false; }
    } fin{FMesure};
    RedessinerBuffer(ClientWidth(), ClientHeight());
    // fin acts only at the end of the block, so the flag is lowered here too: a drawing started by
    // SetBounds below must be a real one.
    FMesure = false;
    const int32_t h0 = GetCanvasDessin().TextHeight(u"0");
    int32_t largeur = Width();
    int32_t hauteur = Height();
    // A docked legend keeps the dimension its alignment imposes: the width at the top or bottom,
    // the height at the left or right. A free dimension takes the measured size plus one digit
    // height of spare room.
    if (Align() != alTop && Align() != alBottom) largeur = h0 + FSizes.cx;
    if (Align() != alLeft && Align() != alRight) hauteur = h0 + FSizes.cy;
    if (FGraph) SetShowHint(FGraph->ShowHint());
    if (largeur != Width() || hauteur != Height()) SetBounds(Left(), Top(), largeur, hauteur);
  }
  TKBDoubleBufferedCtrl::Repaint();
}

// The chart's handler may replace the name. It is called while widths are worked out and again
// while drawing, so it must answer alike both times or the text may not fit its column.
String TKBPieLegend::TexteNom(TGraphValue& AValue) const {
  String texte = AValue.ValName;
  if (FGraph && FGraph->OnValueDrawTxtEvent) FGraph->OnValueDrawTxtEvent(*FGraph, AValue, texte);
  return texte;
}

String TKBPieLegend::TexteValeur(TGraphValue& AValue) const {
  String texte = TexteColonne(AValue.ValDouble, u"%.2f", u"%d");
  if (FGraph && FGraph->OnFormatColValEvent) FGraph->OnFormatColValEvent(*FGraph, AValue, texte);
  return texte;
}

String TKBPieLegend::TextePourcentage(const TGraphValue& AValue) const {
  return TexteColonne(AValue.ValPerCent, u"%.2f%%", u"%d%%");
}

// Right and bottom borders lie outside a row. The search walks the serie, so the chart's separate
// group value is not looked up.
TGraphValue* TKBPieLegend::ValeurAuPointLegende(int32_t AX, int32_t AY) const {
  if (!FGraph) return nullptr;
  for (TGraphValue* v : FGraph->Serie()) {
    const TRect& r = v->ValPieInfo.ValLgdRect;
    if (AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom) return v;
  }
  return nullptr;
}

// Lays one block of rows from AY down and leaves AY below the last. AY also advances while
// measuring, which is how the height becomes known: with H0 = 13 and M = 2, three rows add 45.
// FGraph must be set.
void TKBPieLegend::DessinerLignes(const std::vector<TGraphValue*>& AValeurs, bool ABoite, bool AColonnes, bool AGras,
                                  const Colonnes& ALargeurs, int32_t& AY) {
  TCanvas& canvas = GetCanvasDessin();
  for (TGraphValue* v : AValeurs) {
    if (!FMesure) {
      int32_t x = ALargeurs.M;
      canvas.Font().SetColor(Font().Color());
      canvas.Pen().SetColor(FGraph->CouleurContourTranche(*v));
      if (ABoite) {
        // clNone is not a colour to paint with: the box is then just an outline.
        canvas.Brush().SetStyle(v->ValColor == clNone ? bsClear : bsSolid);
        if (v->ValColor != clNone) canvas.Brush().SetColor(v->ValColor);
        canvas.Rectangle(x, AY, x + ALargeurs.Boite, AY + ALargeurs.Boite);
        x += ALargeurs.Boite + ALargeurs.M;
      }
      canvas.Font().SetStyle(AGras ? TFontStyles{fsBold} : TFontStyles{});
      canvas.Brush().SetStyle(bsClear);
      const String nom = TexteNom(*v);
      canvas.TextOut(x, AY, nom);
      TRect& lgd = v->ValPieInfo.ValLgdRect;
      // Starts at the left edge so that the colour box belongs to the row; the columns below
      // extend the right and bottom.
      lgd = Rect(0, AY, x + canvas.TextWidth(nom), AY);
      if (AColonnes) {
        x += ALargeurs.Nom + ALargeurs.S;
        if (FColumns.Val) {
          const TRect r = Rect(x, AY, x + ALargeurs.Valeur, AY + ALargeurs.H0);
          DessinerTexteDansRect(canvas, r, TexteValeur(*v), atDroite, {fsBold}, {otUneLigne}, clNone);
          lgd.Right = r.Right;
          lgd.Bottom = r.Bottom;
          x += ALargeurs.Valeur + ALargeurs.S;
        }
        if (FColumns.Percent) {
          const TRect r = Rect(x, AY, x + ALargeurs.Pourcentage, AY + ALargeurs.H0);
          DessinerTexteDansRect(canvas, r, TextePourcentage(*v), atDroite, {}, {otUneLigne}, clNone);
          lgd.Right = r.Right;
          lgd.Bottom = r.Bottom;
        }
      }
      canvas.Brush().SetStyle(bsSolid);
    }
    AY += ALargeurs.H0 + ALargeurs.M;
  }
}

void TKBPieLegend::DessinerContenu() {
  // A real drawing keeps the measured sizes, because the edges at the end are drawn from them.
  if (FMesure) FSizes = {};
  TCanvas& canvas = GetCanvasDessin();
  if (FGraph) {
    TSerie& serie = FGraph->Serie();
    Colonnes l;
    l.M = ValeurAuDPI(2);
    l.S = ValeurAuDPI(14);
    const int32_t moitie = l.S / 2;
    const TSize zero = canvas.TextExtent(u"0");
    l.H0 = zero.cy;
    l.Boite = l.H0;
    // Minimum widths: the name column must also hold the word of the total row, the number columns
    // at least one digit.
    l.Nom = canvas.TextWidth(u"Total");
    l.Valeur = zero.cx;
    l.Pourcentage = zero.cx;
    for (TGraphValue* v : serie) {
      canvas.Font().SetStyle({});
      l.Nom = std::max(l.Nom, canvas.TextWidth(TexteNom(*v)));
      l.Pourcentage = std::max(l.Pourcentage, canvas.TextWidth(TextePourcentage(*v)));
      // Values are drawn in bold, so they are measured in bold; the plain width could be too
      // small.
      canvas.Font().SetStyle({fsBold});
      l.Valeur = std::max(l.Valeur, canvas.TextWidth(TexteValeur(*v)));
    }
    canvas.Font().SetStyle({});
    int32_t a = 0;
    int32_t y = l.M;
    if (!FCaption.empty()) {
      canvas.Font().SetStyle({fsBold});
      // The title box is its text with a gap S on both sides, and it can set the legend's width
      // when the rows are narrower.
      a = 2 * l.S + canvas.TextWidth(FCaption);
      if (!FMesure) {
        canvas.Brush().SetColor(FGraph->TitleBackground());
        canvas.Pen().SetColor(FGraph->TitleBackground());
        canvas.Font().SetColor(FGraph->TitleColor());
        const int32_t x = (BufferRect().Width() - a) / 2;
        canvas.Rectangle(x, l.M, x + a, l.H0 + l.M);
        canvas.TextOut(x + l.S, l.M, FCaption);
      }
      y = 2 * l.H0;
      canvas.Font().SetStyle({});
    }
    // With M = 2, S = 14 and widths 13, 60, 40 and 45, the rows need 158 + 10 + 28 = 196 pixels,
    // to which Repaint adds H0.
    if (FMesure)
      FSizes.cx = FColumns.Percent ? std::max(a, l.Boite + l.Nom + l.Valeur + l.Pourcentage + 5 * l.M + 2 * l.S)
                                   : std::max(a, l.Boite + l.Nom + l.Valeur + 4 * l.M + 2 * l.S);
    const int32_t y0 = y;
    std::vector<TGraphValue*> liste;
    // Values gathered in the group wait for its block below. Zeros keep their place in the serie
    // only when both options are on.
    for (TGraphValue* v : serie)
      if (!v->ValPieInfo.ValGrouped && ((DrawNullValues && KeepNullValuesPosition) || v->ValDouble != 0))
        liste.push_back(v);
    DessinerLignes(liste, true, true, false, l, y);
    TGraphValue& groupe = FGraph->ValeurGroupe();
    // A null group value skips the whole block. Otherwise its row comes first, in bold, then its
    // nonzero members without boxes.
    if (!ValeurNulle(groupe)) {
      y += moitie;
      DessinerLignes({&groupe}, true, true, true, l, y);
      liste.clear();
      for (TGraphValue* v : serie)
        if (v->ValPieInfo.ValGrouped && v->ValDouble != 0) liste.push_back(v);
      DessinerLignes(liste, false, true, false, l, y);
    }
    if (DrawNullValues && !KeepNullValuesPosition &&
        std::any_of(serie.begin(), serie.end(), [](const TGraphValue* v) { return ValeurNulle(*v); })) {
      y += moitie;
      if (!FMesure) {
        canvas.Font().SetStyle({fsBold});
        canvas.Font().SetColor(Font().Color());
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(l.M, y, FNullValuesLegend);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Font().SetStyle({});
      }
      // Advances outside the FMesure test, like the other steps of y: both passes must reach the
      // same y or the measured height would not fit the drawing.
      y += l.H0 + l.M;
      liste.clear();
      for (TGraphValue* v : serie)
        if (ValeurNulle(*v)) liste.push_back(v);
      DessinerLignes(liste, true, true, false, l, y);
    }
    if (FColumns.Val) {
      y += moitie;
      // Right end of the name column. With the widths above x1 = 77, the value column spans 91 to
      // 131, and the rules fall mid-gap at 84 and 138.
      const int32_t x1 = l.Boite + 2 * l.M + l.Nom;
      if (!FMesure) {
        if (FGraph->Total() > 0) {
          canvas.Pen().SetColor(clSilver);
          canvas.MoveTo(x1 + l.S / 2, y0);
          canvas.LineTo(x1 + l.S / 2, y);
          if (FColumns.Percent) {
            canvas.MoveTo(x1 + l.S + l.Valeur + l.S / 2, y0);
            canvas.LineTo(x1 + l.S + l.Valeur + l.S / 2, y);
          }
        }
        canvas.Brush().SetColor(Color());
        canvas.Font().SetColor(clBlack);
        DessinerTexteAuPoint(canvas, x1, y, 0, 0, u"Total", atFinAuPoint, {fsBold}, {otUneLigne}, clNone);
        // A temporary value sends the total through the same formatting as the rows, so an
        // OnFormatColValEvent handler also receives a value that is not in the serie.
        TGraphValue total;
        total.ValDouble = FGraph->Total();
        const String texteTotal = TexteValeur(total);
        canvas.Font().SetStyle({fsBold});
        const int32_t largeur = canvas.TextWidth(texteTotal);
        // Centres the total between the two rules: 30 pixels wide, it starts at 84 + (54 - 30) / 2
        // = 96.
        DessinerTexteAuPoint(canvas, x1 + l.S / 2 + (l.Valeur + l.S - largeur) / 2, y, 0, 0, texteTotal, atGauche,
                             {fsBold}, {otUneLigne}, clNone);
        canvas.Font().SetStyle({});
      } else {
        FSizes.cy = y + l.H0 + l.M;
      }
    }
  }
  canvas.Pen().SetColor(FEdgeClr);
  const auto ligne = [&](int AX1, int AY1, int AX2, int AY2) {
    canvas.MoveTo(AX1, AY1);
    canvas.LineTo(AX2, AY2);
  };
  if (FEdges.Contient(beLeft)) ligne(0, 0, 0, FSizes.cy);
  if (FEdges.Contient(beTop)) ligne(0, 0, FSizes.cx, 0);
  // Pixels run from 0 to cx - 1, so the right and bottom lines step back by one to stay within the
  // measured size.
  if (FEdges.Contient(beRight)) ligne(FSizes.cx - 1, 0, FSizes.cx - 1, FSizes.cy);
  if (FEdges.Contient(beBottom)) ligne(0, FSizes.cy - 1, FSizes.cx, FSizes.cy - 1);
}

void TKBPieLegend::MouseMove(TShiftState AShift, int AX, int AY) {
  TKBDoubleBufferedCtrl::MouseMove(AShift, AX, AY);
  // Off the rows this passes null, so the chart's highlight does not stay on the row just left.
  if (FGraph) FGraph->DefinirValeurSurvolee(ValeurAuPointLegende(AX, AY));
}

void TKBPieLegend::MouseLeave() {
  TKBDoubleBufferedCtrl::MouseLeave();
  if (FGraph) FGraph->DefinirValeurSurvolee(nullptr);
}

int TKBPieLegend::HintShow(THintInfo& AHintInfo) {
  TKBDoubleBufferedCtrl::HintShow(AHintInfo);
  if (!FGraph) return 0;
  if (TGraphValue* v = ValeurAuPointLegende(AHintInfo.CursorPos.X, AHintInfo.CursorPos.Y)) {
    // Times are in milliseconds: the hint hides after 1 second and is asked for again after 1.5.
    AHintInfo.HintMaxWidth = 400;
    AHintInfo.HideTimeout = 1000;
    AHintInfo.HintStr = FGraph->TexteBulle(*v);
    AHintInfo.ReshowTimeout = 1500;
  }
  return 0;
}

}  // namespace orv
