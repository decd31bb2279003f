// The painting of the bar and dot chart after its layout: the sequence, the
// chart's texts, the bars, points, areas and value labels, the averages and
// medians.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/charts/KBDrawGraphiques.h"
#include "ui/charts/KBGraphDrawFunctions.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The finite test comes first because trunc leaves an infinity equal to itself, which would pass
// for a whole number.
bool EstEntier(double AValeur) { return std::isfinite(AValeur) && std::trunc(AValeur) == AValeur; }

String TexteNombre(double AValeur, StringView AFormat) {
  // Whole values drop their decimals whatever the format asks: with %.1f, 12 is written as 12 and
  // 12.5 as 12.5.
  return EstEntier(AValeur) ? Format(u"%.0f", {AValeur}) : Format(AFormat, {AValeur});
}

// Puts the canvas font back as it was when built.
class FontePreservee {
public:
  // Holds the canvas by reference, so the canvas must outlive it. Copying is barred so that the
  // font is put back once, at the end of the scope that changed it.
  explicit FontePreservee(TCanvas& ACanvas) : FCanvas(ACanvas) { FFonte.Assign(ACanvas.Font()); }
  ~FontePreservee() { FCanvas.SetFont(FFonte); }
  FontePreservee(const FontePreservee&) = delete;
  FontePreservee& operator=(const FontePreservee&) = delete;

private:
  TCanvas& FCanvas;
  TFont FFonte;
};

// The lines of a text, broken at CR LF, LF or CR.
std::vector<StringView> LignesDuTexte(StringView ATexte) {
  // The views point into ATexte, whose characters must outlive the result. An empty text gives one
  // empty line, and a final break adds an empty line after it.
  std::vector<StringView> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] != u'\r' && ATexte[i] != u'\n') continue;
    lignes.push_back(ATexte.substr(debut, i - debut));
    // The LF of a CR LF pair is stepped over, or the pair would count as two breaks.
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  lignes.push_back(ATexte.substr(debut));
  return lignes;
}

// Where the line ALigne of a text starts, from the first one's place, in the
// direction the canvas font reads: below it for level text, to the right of
// it for text reading upwards, to the left for text reading downwards.
TPoint DecalageLigne(const TCanvas& ACanvas, size_t ALigne) {
  const int32_t d = static_cast<int32_t>(ALigne) * ACanvas.TextHeight(u"0");
  switch (ACanvas.Font().Orientation()) {
    case 900: return TPoint{d, 0};
    case -900: return TPoint{-d, 0};
    default: return TPoint{0, d};
  }
}

// The extent of a text written line by line: its widest line, its lines.
TSize EtendueLignes(const TCanvas& ACanvas, StringView ATexte) {
  const std::vector<StringView> lignes = LignesDuTexte(ATexte);
  TSize taille{0, 0};
  for (StringView ligne : lignes) taille.cx = std::max(taille.cx, ACanvas.TextWidth(ligne));
  // An empty text still counts as one line high, because LignesDuTexte returns at least one line.
  taille.cy = static_cast<int32_t>(lignes.size()) * ACanvas.TextHeight(u"0");
  return taille;
}

}  // namespace

// Paints from back to front, and later steps rely on earlier ones: DrawBackgroundLabels reads the
// rectangles of DrawBackgroundSeries, and DrawSerieLines the averages and medians of
// DrawBarsAndDots.
void TKBDrawGraphique::PaintGraph() {
  DrawAbscissaBackgrounds();
  DrawBackgroundSeries();
  DrawAbscissae();
  // Ordinate lines go behind the bars; when they are off, the ticks and texts are drawn after the
  // bars instead.
  if (FAxisOptions.DrawOrdsLines()) DrawOrdinates();
  DrawBarsAndDots();
  DrawBackgroundLabels();
  if (!FAxisOptions.DrawOrdsLines()) DrawOrdinates();
  TCanvas& canvas = GetCanvasDessin();
  // When the last visible column ends before the plot does, the plot is narrowed to it and
  // whatever was painted beyond is erased. The axes and the legend come afterwards because they
  // are placed from the new FPlot.Right.
  const int32_t fin = AbscissaX(FLastVisible + 1, true);
  if (fin < FPlot.Right) {
    FPlot.Right = fin;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Rect(FPlot.Right + 1, FPlot.Top, BufferRect().Width(), FPlot.Bottom + 1));
  }
  AfterDraw();
  // Reset only once the bars are painted: DrawBarsAndDots and LargeurBarre read FBarSpace, and a
  // change before them would alter the widths in this painting.
  FBarSpace = FBarSizes.BarSpace();
  DrawAbscissaLine(0, FColors.AxisColor(), psSolid);
  DrawOrdinateLine(0, FColors.AxisColor(), psSolid);
  DrawLegend();
  DrawSerieLines();
  DrawTitle();
}

// The width of one bar once the space at both ends of the column is taken off: with FW = 50, a
// space of 5 and 4 slots, 10 pixels. The remainder of the division stays unused, and BarSlots must
// not return 0.
int32_t TKBDrawGraphique::LargeurBarre() const { return (FW - 2 * FBarSpace) / BarSlots(); }

// Single exit for the chart's own texts, turned ones included. It puts the brush style back, but
// leaves the brush colour, and without a halo the font colour, as it set them.
void TKBDrawGraphique::ChartTextOut(int32_t AX, int32_t AY, const String& AText, TColor AColor, TColor ABackground) {
  TCanvas& canvas = GetCanvasDessin();
  const TBrushStyle style = canvas.Brush().Style();
  if (ABackground == clNone)
    canvas.Brush().SetStyle(bsClear);
  else
    canvas.Brush().SetColor(ABackground);
  const TColor couleur = AColor == clNone ? FColors.GraphTxtColor() : AColor;
  // A text of several lines (a name above its value) is written line by line.
  const std::vector<StringView> lignes = LignesDuTexte(AText);
  for (size_t i = 0; i < lignes.size(); ++i) {
    // The shift follows the font's orientation, so the lines of a vertical text lie side by side.
    const TPoint decalage = DecalageLigne(canvas, i);
    const String ligne(lignes[i]);
    // With contrasted text the letters keep their colour and the halo takes the contrasting one.
    if (FDrawOptions.ContrastedTxt()) {
      EcrireTexteAvecHalo(canvas, AX + decalage.X, AY + decalage.Y, ligne, couleur,
                          ChoisirCouleurTexteContrastee(couleur));
    } else {
      canvas.Font().SetColor(couleur);
      canvas.TextOut(AX + decalage.X, AY + decalage.Y, ligne);
    }
  }
  canvas.Brush().SetStyle(style);
}

// AHPlace 0 starts the text at AX, 1 ends it 2 pixels before, 2 centres it; AVPlace 0 puts it
// above AY, 1 below, 2 centres it. With AX at 100 and a text 30 wide, the start is 100, 68 or 85.
// Other codes leave the coordinate as it is.
void TKBDrawGraphique::DrawAlignedText(int32_t AX, int32_t AY, const String& AText, int AHPlace, int AVPlace,
                                       TColor AColor, TColor ABackground) {
  const TSize taille = EtendueLignes(GetCanvasDessin(), AText);
  if (AHPlace == 1)
    AX -= taille.cx + 2;
  else if (AHPlace == 2)
    AX -= taille.cx / 2;
  if (AVPlace == 0)
    AY -= taille.cy + 1;
  else if (AVPlace == 1)
    AY += 1;
  else if (AVPlace == 2)
    AY -= taille.cy / 2;
  ChartTextOut(AX, AY, AText, AColor == clNone ? FColors.GraphTxtColor() : AColor, ABackground);
}

// Writes the text whole if it fits in AWidth, otherwise its longest fitting beginning followed by
// dots. AWidth is measured along the text, so for vertical text it is a height.
void TKBDrawGraphique::DrawTextEllipsis(int32_t AX, int32_t AY, int32_t AWidth, const String& AText, TColor AColor) {
  TCanvas& canvas = GetCanvasDessin();
  static constexpr StringView kPoints = u"...";
  const int32_t e = canvas.TextWidth(kPoints);
  // A width no larger than the dots gets nothing, even if a very short text would have fitted.
  if (AText.empty() || AWidth <= e) return;
  const std::vector<StringView> lignes = LignesDuTexte(AText);
  if (lignes.size() > 1) {
    for (size_t i = 0; i < lignes.size(); ++i) {
      const TPoint decalage = DecalageLigne(canvas, i);
      // The recursion goes one level deep, since the lines passed on hold no more breaks. AWidth
      // applies to them one by one, so a long line is cut without touching its neighbours.
      DrawTextEllipsis(AX + decalage.X, AY + decalage.Y, AWidth, String(lignes[i]), AColor);
    }
    return;
  }
  int64_t somme = 0;
  size_t i = 0;
  for (; i < AText.size(); ++i) {
    // Adding up single characters gives a quick first cut; the prefix is measured as a whole
    // below, because its real width can differ from that sum.
    somme += canvas.TextWidth(StringView(AText).substr(i, 1));
    if (somme > AWidth) break;
  }
  if (i == AText.size()) {
    ChartTextOut(AX, AY, AText, AColor, clNone);
    return;
  }
  String prefixe = AText.substr(0, i);
  for (;;) {
    // With letters of 10, dots of 9 and a width of 50, the sum stops at five letters; 59 is too
    // wide, so one is dropped and four letters with the dots take 49.
    if (canvas.TextWidth(prefixe) + e <= AWidth) {
      ChartTextOut(AX, AY, prefixe + String(kPoints), AColor, clNone);
      return;
    }
    // Gives up rather than write the dots alone.
    if (prefixe.size() < 2) return;
    prefixe.pop_back();
  }
}

TSize TKBDrawGraphique::MeasureVerticalText(const String& AText) {
  TCanvas& canvas = GetCanvasDessin();
  // The font is put back when this goes out of scope, after the extent has been taken.
  FontePreservee preservee(canvas);
  canvas.Font().SetOrientation(-900);
  canvas.Font().SetQuality(fqAntialiased);
  return canvas.TextExtent(AText);
}

// At 900 the text starts at the bottom left corner and reads upwards; any other angle is handled
// as reading downwards from the top right corner. The rectangle's height is the length available,
// beyond which the text is cut with dots.
void TKBDrawGraphique::DrawVerticalText(const TRect& ARect, int AAngle, const String& AText, TColor AColor) {
  TCanvas& canvas = GetCanvasDessin();
  FontePreservee preservee(canvas);
  canvas.Font().SetOrientation(AAngle);
  canvas.Font().SetQuality(fqAntialiased);
  canvas.Font().SetColor(AColor);
  if (AAngle == 900)
    DrawTextEllipsis(ARect.Left, ARect.Bottom, ARect.Height(), AText, AColor);
  else
    DrawTextEllipsis(ARect.Right, ARect.Top, ARect.Height(), AText, AColor);
}

// Builds the text of one value, empty for a NaN or a value without a series. AVertical says which
// label is being prepared, as a bar can have a horizontal and a vertical one.
String TKBDrawGraphique::ValueText(TGraphValue& AValue, StringView AFormat, bool AVertical) {
  String texte;
  const TSerie* serie = AValue.ValSerie;
  if (!std::isnan(AValue.ValDouble) && serie) {
    const bool barres = serie->SerieKind == skBars;
    const bool points = serie->SerieKind == skDots;
    // A bar's number is given to a horizontal request whatever the style, which DrawBarsAndDots
    // uses to measure widths. A vertical request gets it only in the vertical style, so the name
    // may come alone.
    if ((barres && (FDrawOptions.DrawValueBarStyle() == TGraphDrawOptions::dvsVertical || !AVertical)) ||
        (points && FDrawOptions.DrawValueDotStyle() != TGraphDrawOptions::dvsNot))
      texte = TexteNombre(AValue.ValDouble, AFormat);
    // The name goes with dots and with vertical bar labels; a horizontal bar label keeps the
    // number only.
    if (FDrawOptions.DrawLabels() && !AValue.ValName.empty() && (points || AVertical)) {
      if (texte.empty())
        texte = AValue.ValName;
      else if (Empile())
        texte = AValue.ValName + u"\r\n" + texte;
      else
        texte = Format(u"%s - [%s]", {AValue.ValName, texte});
    }
  }
  // The event is raised after the default text is built, even when that text is empty.
  if (OnValTxtEvt) OnValTxtEvt(*this, AValue, AVertical ? tpVertical : tpHorizontal, texte);
  return texte;
}

String TKBDrawGraphique::TotalText(TGraphValue& AValue, StringView AFormat) {
  String texte;
  const std::vector<double>& totaux = FPlage.TotauxAbscisses;
  // The value's place in its series is also its abscissa, which selects the total. A value without
  // a series or a position beyond the totals leaves the text empty.
  const int32_t position = AValue.ValSerie ? AValue.ValSerie->IndexOf(&AValue) : -1;
  if (position >= 0 && static_cast<size_t>(position) < totaux.size())
    texte = TexteNombre(totaux[static_cast<size_t>(position)], AFormat);
  if (OnValTxtEvt) OnValTxtEvt(*this, AValue, tpHorizontal, texte);
  return texte;
}

// Works in passes: bar rectangles and bars, horizontal labels, averages and medians, vertical
// labels, then dots and their labels. Labels wait for the bars to be finished so that a
// neighbouring bar cannot cover them.
void TKBDrawGraphique::DrawBarsAndDots() {
  const int32_t n = FPlage.NbAbscisses;
  if (n <= 0) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.SetFont(Font());
  TSeries ordre(false);
  OrderedSeries(ordre);
  const int32_t s = FBarSpace;
  const int32_t p = FAxisOptions.PenWidth();
  const int32_t barW = LargeurBarre();
  const int32_t dernier = std::min(FLastVisible, n - 1);
  int32_t maxW = 0;
  // The widest horizontal label is remembered with its value, so that it can be measured again in
  // a smaller font.
  TGraphValue* maxV = nullptr;
  for (int32_t i = std::max(0, FFirstVisible); i <= dernier; ++i) {
    int32_t k = 0;
    double somme = 0;
    for (TSerie* serie : ordre) {
      if (serie->SerieKind != skBars || i >= serie->Count()) continue;
      TGraphValue& v = *serie->Items(i);
      const TGraphValue::TDomain d = v.ValDomain;
      if (Empile()) {
        if (!std::isnan(v.ValDouble)) {
          // Stacking uses absolute values, so a negative one adds to the pile: 3 then -2 cover 0
          // to 3 and 3 to 5.
          const double absolue = std::fabs(v.ValDouble);
          TRect r = Rect(d.X1 + 1 + s, ValueToY(somme + absolue, false), d.X2 - s, ValueToY(somme, false) - s);
          // Taking s off the bottom leaves a gap between layers but could turn a thin one upside
          // down. With a top of 100, a bottom of 101 and s = 3, 98 is raised back to 100;
          // DrawValue then skips the empty layer.
          r.Bottom = std::max(r.Bottom, r.Top);
          v.ValRect = r;
          somme += absolue;
        }
      } else {
        const int32_t y = ValueToY(v.ValDouble, false);
        // With X1 = 100, s = 5 and barW = 10, the third bar (k = 2) goes from 126 to 136, cut if
        // it would pass the column's right margin.
        const int32_t x1 = d.X1 + 1 + s + k * barW;
        const int32_t x2 = std::min(d.X2 - s, x1 + barW);
        if (std::isnan(v.ValDouble))
          v.ValRect = {};
        else if (v.ValDouble < 0)
          v.ValRect = Rect(x1, FZeroLine, x2, y);
        else
          v.ValRect = Rect(x1, y, x2, FZeroLine + 1);
        // Advances for a NaN too, leaving a hole instead of shifting the next bars to the left.
        ++k;
      }
      const int32_t largeur = canvas.TextWidth(ValueText(v, u"%.1f", false));
      // The first value is kept even if its text has no width, so maxV is null only when no bar
      // was visited.
      if (!maxV || largeur > maxW) {
        maxW = std::max(maxW, largeur);
        maxV = &v;
      }
      DrawValue(v);
    }
  }
  int32_t hv = MeasureVerticalText(u"0").cy;
  int32_t hauteurEtiquette = 0;
  if (maxV && FDrawOptions.DrawValueBarStyle() == TGraphDrawOptions::dvsHorizontal) {
    // A label too wide for the bar gets a second chance in a small font. With barW = 20 and p = 1,
    // a width of 25 exceeds 18; measured again at 21 it passes the limit of 22, while at 23 no
    // horizontal bar label is written.
    if (maxW > barW - 2 * p) {
      canvas.Font().SetName(u"Small Fonts");
      canvas.Font().SetSize(6);
      const TSize taille = canvas.TextExtent(ValueText(*maxV, u"%.1f", false));
      maxW = taille.cx;
      hauteurEtiquette = taille.cy;
    } else {
      hauteurEtiquette = canvas.TextHeight(u"0");
    }
    if (maxW <= barW + 2 * p)
      for (int32_t j = 0; j < ordre.Count(); ++j) {
        TSerie* serie = ordre[j];
        // In a stack only the last series of the order is labelled, and DrawHorizontalValueLabel
        // writes the column's total there.
        if (Empile() && j != ordre.Count() - 1) continue;
        if (serie->SerieKind != skBars) continue;
        for (int32_t i = std::max(0, FFirstVisible); i <= std::min(dernier, serie->Count() - 1); ++i)
          DrawHorizontalValueLabel(*serie->Items(i));
      }
  }
  // The small font may still be selected; the measures and labels that follow start again from the
  // chart's font.
  canvas.SetFont(Font());
  for (TSerie* serie : ordre) {
    // Averages cover the whole series, not just the visible columns, so scrolling does not move
    // the line. The result stays 0 when the average is not shown.
    serie->SerieAverage = 0;
    if (serie->SerieShowAverage && serie->Count() > 0) {
      double somme = 0;
      for (const TGraphValue* v : *serie)
        if (!std::isnan(v->ValDouble)) somme += v->ValDouble;
      serie->SerieAverage = somme / serie->Count();
    }
  }
  for (TSerie* serie : ordre) {
    serie->SerieMedian = 0;
    if (!serie->SerieShowMedian || serie->Count() == 0) continue;
    // A separate list is sorted, since reordering the series itself would break the link between
    // position and abscissa.
    TSerie triee(Creer<TValueComparer>(), false);
    for (TGraphValue* v : *serie) triee.Add(v);
    triee.Sort();
    const int32_t nombre = triee.Count();
    // The middle value for an odd count, the mean of the two middle ones for an even count: 1, 3,
    // 7 gives 3, and 1, 3, 7, 9 gives 5.
    serie->SerieMedian = nombre % 2 == 1 ? triee[nombre / 2]->ValDouble
                                         : (triee[nombre / 2 - 1]->ValDouble + triee[nombre / 2]->ValDouble) / 2;
  }
  // hv is the thickness of a vertical line of text. If the bar is narrower, the font shrinks to
  // the bar's width less 2, but not below 8, and hv is measured again; if it is still too thick,
  // vertical labels are left out.
  if (barW < hv) {
    canvas.Font().SetName(u"Small Fonts");
    canvas.Font().SetHeight(std::max(8, barW - 2));
    hv = MeasureVerticalText(u"0").cy;
  }
  if (barW >= hv)
    for (TSerie* serie : ordre) {
      if (serie->SerieKind != skBars) continue;
      // hauteurEtiquette is the height taken by the horizontal labels, or 0 in other styles, and
      // keeps the vertical text clear of them.
      for (int32_t i = std::max(0, FFirstVisible); i <= std::min(dernier, serie->Count() - 1); ++i)
        DrawVerticalBarLabel(*serie->Items(i), hauteurEtiquette);
    }
  // Dots follow the bars and their labels, so the lines joining them run on top.
  DessinerPoints(ordre);
  // maxW comes from bar labels only and is 0 without bars, so bars with wide labels suppress the
  // texts of the dots as well.
  if ((FDrawOptions.DrawLabels() || FDrawOptions.DrawValueDotStyle() != TGraphDrawOptions::dvsNot) && maxW <= barW + 2)
    for (TSerie* serie : ordre) {
      if (serie->SerieKind != skDots) continue;
      for (int32_t i = std::max(0, FFirstVisible); i <= std::min(dernier, serie->Count() - 1); ++i)
        DrawHorizontalValueLabel(*serie->Items(i));
    }
  canvas.SetFont(Font());
}

// Goes through a dot series from left to right, joining neighbours with a line and, for a filled
// series, gathering the points of an area down to the zero line. It also sets the ValRect that the
// dot labels need afterwards.
void TKBDrawGraphique::DessinerPoints(TSeries& AOrdre) {
  TCanvas& canvas = GetCanvasDessin();
  const int32_t dernier = std::min(FLastVisible, FPlage.NbAbscisses - 1);
  std::vector<TPoint> aire;
  // Drops to the zero line at AX, fills the polygon and empties it, so the next stretch starts
  // afresh. With no points gathered it does nothing, which makes consecutive NaN values harmless.
  const auto fermerAire = [&](const TSerie& ASerie, int32_t AX) {
    if (aire.empty()) return;
    aire.push_back(TPoint{AX, FZeroLine});
    canvas.Brush().SetColor(ASerie.SerieColor);
    DessinerPolygone(aire, 80, kHachurePleine);
    aire.clear();
  };
  for (TSerie* serie : AOrdre) {
    if (serie->Count() == 0 || serie->SerieKind != skDots) continue;
    // An X of 0 stands for no point met yet.
    TPoint prec{};
    bool trou = std::isnan(serie->First()->ValDouble);
    aire.clear();
    if (serie->SerieFilled) aire.push_back(TPoint{FAxisX, FZeroLine});
    TGraphValue* precedente = nullptr;
    for (int32_t i = std::max(0, FFirstVisible); i <= std::min(dernier, serie->Count() - 1); ++i) {
      TGraphValue& v = *serie->Items(i);
      canvas.Pen().SetColor(serie->SerieColor);
      canvas.Pen().SetWidth(ValeurAuDPI(serie->SeriePenWidth));
      if (std::isnan(v.ValDouble)) {
        // A NaN breaks the line: the next point is not joined to the last one, and a filled area
        // ends at the left edge of this column.
        trou = true;
        v.ValRect = {};
        if (serie->SerieFilled) fermerAire(*serie, v.ValDomain.X1);
        precedente = &v;
        continue;
      }
      const int32_t d = FDrawOptions.DotSize();
      const int32_t y = ValueToY(v.ValDouble, false);
      // Centres the dot in its column: with X1 = 100, FW = 40 and a size of 8, x is 116 and the
      // centre 120.
      const int32_t x = v.ValDomain.X1 + (FW - d) / 2;
      const int32_t haut = y - d / 2;
      const TPoint c{x + d / 2, haut + d / 2};
      if (prec.X == 0) {
        prec = c;
      } else {
        if (FDrawOptions.DrawDotLines()) DeplacerVers(prec.X, prec.Y);
        prec = c;
        if (!trou && FDrawOptions.DrawDotLines()) TracerVers(c.X, c.Y);
        // The new segment ends on the previous dot's centre and crosses it, so that dot is painted
        // again, and its drawing events are raised again too. A NaN predecessor returns at once
        // from DrawValue.
        if (!serie->SerieFilled && precedente) DrawValue(*precedente);
      }
      if (serie->SerieFilled) {
        // After a gap the area starts again on the zero line, at the left edge of this column.
        if (aire.empty()) aire.push_back(TPoint{v.ValDomain.X1, FZeroLine});
        aire.push_back(c);
      }
      v.ValRect = Rect(x, haut, x + d, haut + d);
      if (!serie->SerieFilled) DrawValue(v);
      trou = false;
      precedente = &v;
    }
    if (serie->SerieFilled) {
      fermerAire(*serie, serie->Last()->ValDomain.X2);
      // The dots of a filled series wait until the area is painted, or the polygon would cover
      // them.
      for (int32_t i = std::max(0, FFirstVisible); i <= std::min(dernier, serie->Count() - 1); ++i)
        if (!std::isnan(serie->Items(i)->ValDouble)) DrawValue(*serie->Items(i));
    }
  }
  canvas.Pen().SetWidth(1);
}

// Paints one value inside its ValRect, which the caller must have set. OnValDrawEvt can clear
// parDefaut to take over the whole drawing, in which case OnValAfterDrawEvt is not raised; it is
// not raised for background series either.
void TKBDrawGraphique::DrawValue(TGraphValue& AValue) {
  if (std::isnan(AValue.ValDouble) || !AValue.ValSerie) return;
  TCanvas& canvas = GetCanvasDessin();
  if (OnValDrawEvt) {
    bool parDefaut = true;
    OnValDrawEvt(*this, canvas, AValue, parDefaut);
    if (!parDefaut) return;
  }
  TSerie& serie = *AValue.ValSerie;
  const TColor couleurValeur = AValue.ValColor == clNone ? serie.SerieColor : AValue.ValColor;
  if (serie.SerieKind == skBackgrounds) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(couleurValeur);
    canvas.FillRect(AValue.ValRect);
    return;
  }
  TColor couleur = couleurValeur;
  if (serie.HasPattern()) {
    canvas.Brush().SetBitmap(&serie.Pattern());
  } else {
    canvas.Brush().SetBitmap(nullptr);
    // The selection colour applies only without a pattern, as a bitmap brush leaves no plain
    // colour to replace.
    if (AValue.ValSelected) couleur = FColors.SelectedColor();
    canvas.Brush().SetColor(couleur);
    canvas.Brush().SetStyle(AValue.ValBrushStyle);
  }
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(AssombrirCouleur(couleur, 80));
  // Reads ValRect when called, not when defined, so it paints the rectangle as cut below.
  const auto peindreBarre = [&]() {
    if (serie.HasPattern())
      canvas.Rectangle(AValue.ValRect);
    else
      DrawBarRect(canvas, AValue.ValRect, couleur, FBarSizes.BarValueSpace(), 0, FDrawOptions.BarGradientColor(),
                  FDrawOptions.BarVerticalGradient(), FDrawOptions.BarDarkPerimeterColor());
  };
  if (serie.SerieKind == skDots) {
    const TRect& r = AValue.ValRect;
    const TRect& b = BufferRect();
    // A dot is painted only if it lies wholly inside the buffer; it is not clipped.
    if (r.Left >= b.Left && r.Top >= b.Top && r.Right <= b.Right && r.Bottom <= b.Bottom) DrawDot(r, serie);
  } else if (Empile()) {
    if (AValue.ValRect.Height() > 0) peindreBarre();
  } else if (DansTraceHorizontal(AValue.ValRect)) {
    // A reference, so the cuts below stay in ValRect and the labels written later are placed on
    // the visible part of the bar.
    TRect& r = AValue.ValRect;
    if (r.Top < FPlot.Top) {
      r.Top = FPlot.Top;
      peindreBarre();
      // The plus sign tells the reader that the bar goes on above the plot.
      ChartTextOut(r.Left + (r.Width() - canvas.TextWidth(u"+")) / 2, FPlot.Top - FMarkerOffset, u"+", clNone, clNone);
    } else if ((r.Bottom > FPlot.Bottom || r.Bottom == FZeroLine) && AValue.ValDouble < 0) {
      // Reached by a negative bar passing the bottom of the plot, and by one that ends on the zero
      // line and so has no height; both get a minus sign.
      r.Bottom = std::min(r.Bottom, FPlot.Bottom);
      peindreBarre();
      ChartTextOut(r.Left + (r.Width() - canvas.TextWidth(u"-")) / 2,
                   FPlot.Bottom + FMarkerOffset - canvas.TextHeight(u"-"), u"-", clNone, clNone);
    } else {
      peindreBarre();
    }
  }
  // Removes the pattern so that the next shape painted does not inherit it.
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetStyle(bsSolid);
  if (OnValAfterDrawEvt) {
    bool parDefaut = true;
    OnValAfterDrawEvt(*this, canvas, AValue, parDefaut);
  }
}

void TKBDrawGraphique::DrawDot(const TRect& ARect, const TSerie& ASerie) {
  TCanvas& canvas = GetCanvasDessin();
  const int32_t plume = ValeurAuDPI(ASerie.SeriePenWidth);
  canvas.Pen().SetWidth(plume);
  switch (ASerie.SerieDotShape) {
    case dsRectangle: canvas.Rectangle(ARect); break;
    case dsEllipse: DessinerEllipse(ARect, 0, kHachurePleine); break;
    case dsTriangle: {
      // An even pen width moves the left corner one pixel outwards. The first point is repeated at
      // the end to close the outline.
      const int32_t gauche = plume % 2 == 0 ? ARect.Left - 1 : ARect.Left;
      const TPoint points[] = {{gauche, ARect.Bottom},
                               {ARect.Left + ARect.Width() / 2, ARect.Top},
                               {ARect.Right, ARect.Bottom},
                               {gauche, ARect.Bottom}};
      DessinerPolygone(points, 0, kHachurePleine);
      break;
    }
  }
  canvas.Pen().SetWidth(1);
}

// Writes the horizontal text of a bar or dot, or the column's total for stacked bars. It relies on
// the ValRect left by the drawing passes and keeps the text between the zero line and the plot's
// edge.
void TKBDrawGraphique::DrawHorizontalValueLabel(TGraphValue& AValue) {
  if (std::isnan(AValue.ValDouble) || !AValue.ValSerie || !DansTraceHorizontal(AValue.ValRect)) return;
  const TSerie& serie = *AValue.ValSerie;
  const String texte =
      (Empile() && serie.SerieKind == skBars) ? TotalText(AValue, u"%.1f") : ValueText(AValue, u"%.1f", false);
  const TSize taille = EtendueLignes(GetCanvasDessin(), texte);
  TColor couleur = AValue.ValTxtColor;
  // A dot's text lies on the chart's background and takes its text colour; a bar's contrasts with
  // the bar's colour.
  if (couleur == clNone)
    couleur = serie.SerieKind == skDots
                  ? FColors.GraphTxtColor()
                  : ChoisirCouleurTexteContrastee(AValue.ValColor == clNone ? serie.SerieColor : AValue.ValColor);
  const TRect& r = AValue.ValRect;
  const int32_t x = r.Left + (r.Width() - taille.cx) / 2;
  int32_t y;
  const TVerticalAlignment alignement = FAxisOptions.AbsLabelVAlignment();
  if (!Empile() && AValue.ValDouble < 0) {
    // Below zero a dot's text goes under it and a bar's inside its lower end: with a bottom of 300
    // and a text 12 high, 302 or 286. The next line then holds it between the zero line and the
    // plot's bottom.
    y = serie.SerieKind == skDots ? r.Bottom + 2 : r.Bottom - taille.cy - 2;
    y = std::max(FZeroLine, std::min(y, FPlot.Bottom - taille.cy));
    if (FDrawOptions.DrawAbsValues()) {
      // The abscissa labels occupy the strip under the zero line in this alignment, so a text that
      // close to it is left out.
      if (alignement == taVerticalCenter && y < FZeroLine + taille.cy) return;
      if (alignement == taAlignBottom && y > FPlot.Bottom) return;
    }
  } else {
    // Above zero the text goes over a dot or a stack but inside the top of a bar: with a top of
    // 100 and a height of 12, 86 or 102.
    y = (serie.SerieKind == skDots || Empile()) ? r.Top - taille.cy - 2 : r.Top + 2;
    y = std::max(FPlot.Top, std::min(y, FZeroLine - taille.cy));
    if (FDrawOptions.DrawAbsValues() && alignement == taAlignTop && r.Top < FPlot.Top) return;
  }
  ChartTextOut(x, y, texte, couleur, AValue.ValTxtBrushColor);
}

// Writes the text of one bar: level inside its layer when stacked, otherwise turned and running
// along the bar. AExtra is the room kept free at the bar's outer end for the horizontal label.
void TKBDrawGraphique::DrawVerticalBarLabel(TGraphValue& AValue, int32_t AExtra) {
  if (!DansTraceHorizontal(AValue.ValRect)) return;
  if (!FDrawOptions.DrawLabels() && FDrawOptions.DrawValueBarStyle() != TGraphDrawOptions::dvsVertical) return;
  const String texte = ValueText(AValue, u"%.2f", true);
  if (texte.empty()) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsClear);
  const TSerie& serie = *AValue.ValSerie;
  const TColor couleurValeur = AValue.ValColor == clNone ? serie.SerieColor : AValue.ValColor;
  TColor couleur;
  if (AValue.ValSelected)
    couleur = FDrawOptions.ContrastedTxt() ? FColors.SelectedColor() : FColors.SelectedTxtColor();
  else
    couleur = AValue.ValTxtColor == clNone ? ChoisirCouleurTexteContrastee(couleurValeur) : AValue.ValTxtColor;
  TRect r = AValue.ValRect;
  const TSize taille = canvas.TextExtent(texte);
  if (Empile()) {
    // Not even one line fits in this layer, so it stays without text.
    if (taille.cy > r.Height()) return;
    TRect mesure = r;
    // DT_CALCRECT makes this call measure without drawing; mesure receives the size.
    DrawTextW(canvas, texte, mesure, DT_CALCRECT | DT_NOPREFIX | DT_WORD_ELLIPSIS);
    int32_t haut;
    String ecrit = texte;
    if (mesure.Height() > r.Height()) {
      // Only the whole lines that fit are written, a name before its value.
      const int32_t bande = r.Height() - r.Height() % taille.cy;
      haut = r.Top + (r.Height() - bande) / 2;
      const std::vector<StringView> lignes = LignesDuTexte(texte);
      ecrit.clear();
      for (size_t i = 0; i < lignes.size() && static_cast<int32_t>(i + 1) * taille.cy <= bande; ++i)
        ecrit += (i ? String(u"\r\n") : String()) + String(lignes[i]);
    } else {
      haut = r.Top + (r.Height() - mesure.Height()) / 2;
    }
    // A text wider than the layer starts at its left edge instead of spilling over it, and
    // DrawTextEllipsis cuts the other end.
    const int32_t x = std::max(r.Left, r.Left + (r.Width() - mesure.Width()) / 2);
    DrawTextEllipsis(x, haut, r.Width(), ecrit, couleur);
    return;
  }
  const double v = AValue.ValDouble;
  const double min = FAxisOptions.MinOrd();
  const double max = FAxisOptions.MaxOrd();
  if (FAxisOptions.ForceFullLabels()) {
    // A bar this thin cannot back the text, which falls on the chart's background; the bar's own
    // colour then replaces the one chosen to contrast with it.
    if (!AValue.ValSelected && r.Height() <= canvas.Pen().Width() + 3) couleur = couleurValeur;
    // The text may use the whole side of the plot, not just the bar. A zero takes the longer side:
    // with a minimum of -100 and a maximum of 50, the lower one.
    if (v < 0 || (v == 0 && std::fabs(min) > std::fabs(max))) {
      r.Top = FZeroLine;
      r.Bottom = ValueToY(min, false);
    } else {
      r.Top = ValueToY(max, false);
      r.Bottom = FZeroLine + 1;
    }
  }
  // Leaves 4 pixels free at both ends of the text.
  r.Top += 4;
  r.Bottom -= 4;
  const int32_t centre = r.Left + r.Width() / 2;
  // Narrows the rectangle to the text's thickness around the bar's middle: with a left of 100, a
  // width of 21 and a thickness of 13, it goes from 104 to 117.
  r.Left = centre - taille.cy / 2;
  r.Right = r.Left + taille.cy;
  if (r.Top < FZeroLine) {
    // Above the zero line the text reads upwards and the horizontal label sits at the top, so the
    // room is taken there.
    r.Top += AExtra;
    DrawVerticalText(r, 900, texte, couleur);
  } else {
    // Below the zero line the text reads downwards; it starts one line lower when abscissa labels
    // run along that line.
    if (FAxisOptions.AbsLabelVAlignment() == taVerticalCenter) r.Top += taille.cy;
    r.Bottom -= AExtra;
    DrawVerticalText(r, -900, texte, couleur);
  }
}

}  // namespace orv
