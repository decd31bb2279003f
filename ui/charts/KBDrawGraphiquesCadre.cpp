// The frame of the bar and dot chart: abscissa columns and background series,
// graduations and axis titles, abscissa lines and labels, the axes, the
// average and median lines, the legend and the title.
#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/charts/KBDrawGraphiques.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

// Walks FAbscisses from end to end, without the visible range the value loops apply, and fills the
// plot's full height between the X1 and X2 of a column's domain.
void TKBDrawGraphique::DrawAbscissaBackgrounds() {
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  for (const TAbscisse& abscisse : FAbscisses) {
    // clNone stands for no background: the column keeps what already lies under it.
    if (abscisse.AbsBkgBrushColor == clNone) continue;
    canvas.Brush().SetColor(abscisse.AbsBkgBrushColor);
    canvas.FillRect(Rect(abscisse.AbsDomain.X1, FPlot.Top, abscisse.AbsDomain.X2, FPlot.Bottom));
  }
}

// Splits a column's width between the background series, stores the rectangles in ValRect, sorts
// the column's values and paints them from the end of the sorted list. DrawBackgroundLabels reads
// the same ValRect later, so this must run first.
void TKBDrawGraphique::DrawBackgroundSeries() {
  int32_t nombreFonds = 0;
  for (const TSerie* serie : FSeries)
    if (serie->SerieKind == skBackgrounds) ++nombreFonds;
  // The count divides the column width below; leaving here keeps that division away from zero.
  if (nombreFonds == 0) return;
  TSerie triees(Creer<TValueComparer>(), false);
  const int32_t dernier = std::min(FLastVisible, FPlage.NbAbscisses - 1);
  // Both ends are clamped, so a visible range reaching past the data cannot index outside the
  // series.
  for (int32_t i = std::max(0, FFirstVisible); i <= dernier; ++i) {
    triees.Clear();
    int32_t k = 0;
    for (TSerie* serie : FSeries) {
      if (serie->SerieKind != skBackgrounds || i >= serie->Count()) continue;
      TGraphValue& v = *serie->Items(i);
      // A NaN value adds no rectangle but still advances k, so the series after it keep their own
      // slots.
      if (!std::isnan(v.ValDouble)) {
        const int32_t y = ValueToY(v.ValDouble, false);
        const int32_t g = (v.ValDomain.X2 - v.ValDomain.X1) / nombreFonds;
        const int32_t x = v.ValDomain.X1 + g * k;
        // The last slot ends at the domain's edge and takes up what the integer division lost: a
        // domain from 0 to 100 with three series gives g = 33 and slots 0-33, 33-66 and 66-100.
        const int32_t droite = k == nombreFonds - 1 ? v.ValDomain.X2 : x + g;
        // Y grows downwards, so a positive value has its top at y and a negative one its bottom.
        // Zero counts as positive, and the extra pixel covers the zero line.
        v.ValRect = v.ValDouble >= 0 ? Rect(x, y, droite, FZeroLine + 1) : Rect(x, FZeroLine, droite, y);
        triees.Add(&v);
      }
      ++k;
    }
    triees.Sort();
    for (int32_t j = triees.Count() - 1; j >= 0; --j) DrawValue(*triees[j]);
  }
}

// Writes the background values once the bars are painted, so that no bar hides them, using the
// rectangles left by DrawBackgroundSeries.
void TKBDrawGraphique::DrawBackgroundLabels() {
  if (FPlage.NbAbscisses <= 0) return;
  TCanvas& canvas = GetCanvasDessin();
  // The size is kept here and put back after the loop, as the canvas font is shared with the steps
  // that follow.
  const int taille = canvas.Font().Size();
  canvas.Font().SetSize(Font().Size() - 1);
  const int32_t p = FAxisOptions.PenWidth();
  const int32_t dernier = std::min(FLastVisible, FPlage.NbAbscisses - 1);
  for (int32_t i = std::max(0, FFirstVisible); i <= dernier; ++i)
    for (TSerie* serie : FSeries) {
      if (serie->SerieKind != skBackgrounds || i >= serie->Count()) continue;
      TGraphValue& v = *serie->Items(i);
      if (std::isnan(v.ValDouble)) continue;
      const String texte = v.ValDoubleToString();
      const TRect& r = v.ValRect;
      const bool positive = v.ValDouble >= 0;
      // The text sits inside the rectangle at its right edge: under the top edge for a positive
      // value, above the bottom edge for a negative one.
      if (positive)
        DrawAlignedText(r.Right - p, r.Top + p, texte, 1, 1, clNone, clWhite);
      else
        DrawAlignedText(r.Right - p, r.Bottom, texte, 1, 0, clNone, clWhite);
      // The value's edge is traced again because bars painted since may have covered it.
      canvas.Pen().SetColor(v.ValTxtColor);
      const int32_t y = positive ? r.Top : r.Bottom;
      canvas.MoveTo(r.Left, y);
      canvas.LineTo(r.Right, y);
    }
  canvas.Font().SetSize(taille);
}

void TKBDrawGraphique::DrawAbscissae() {
  const int32_t dernier = std::min(FLastVisible, FPlage.NbAbscisses - 1);
  for (int32_t a = std::max(0, FFirstVisible) + 1; a <= dernier + 1; ++a) {
    // Full lines take precedence; ticks appear only when lines are off and the abscissa values are
    // shown.
    if (FAxisOptions.DrawAbsLines())
      DrawAbscissaLine(a, FColors.AbsColor(), psSolid);
    else if (FDrawOptions.DrawAbsValues())
      DrawAbscissaTick(a);
    if (FDrawOptions.DrawAbsValues()) {
      const String texte = AbscissaText(a);
      if (!texte.empty()) DrawAbscissaLabel(a, texte);
    }
  }
  // The origin has a label of its own only when labels sit on the lines, and only while the first
  // column is in view.
  if (!FStrings.Abs0String().empty() && FDrawOptions.DrawAbsValues() && FAxisOptions.AbsLabelOnAbsLine() &&
      FFirstVisible == 0)
    DrawAbscissaLabel(0, FStrings.Abs0String());
}

// PaintGraph calls this before the bars when ordinate lines are on, so they pass behind, and after
// the bars when only ticks are drawn.
void TKBDrawGraphique::DrawOrdinates() {
  for (double x : FGraduations) {
    const int32_t y = ValueToY(x, false);
    if (y < FPlot.Top || y > FPlot.Bottom) continue;
    // The zero graduation gets a full line in the axis colour even when ordinate lines are off.
    if (x == 0)
      DrawOrdinateLine(0, FColors.AxisColor(), psSolid);
    else if (FAxisOptions.DrawOrdsLines())
      DrawOrdinateLine(x, FColors.OrdsColor(), psSolid);
    else
      DrawOrdinateTick(x);
    DrawAlignedText(FAxisX, y, OrdinateText(x), 1, 2, clNone, clNone);
  }
  if (!FStrings.OrdString().empty()) {
    // For vertical text cx is the length along the text and cy its thickness, hence the swapped
    // use. With the plot at 20, 200 high, and a text 80 long, t is 80 and the title runs from 80
    // to 160.
    const TSize taille = MeasureVerticalText(FStrings.OrdString());
    const int32_t t = FPlot.Top + (FPlot.Height() - taille.cx) / 2;
    DrawVerticalText(Rect(0, t, taille.cy, t + taille.cx), 900, FStrings.OrdString(), FColors.GraphTxtColor());
  }
  if (!FStrings.AbsString().empty()) {
    // The title is centred under the plot and moves down by its own height when abscissa values
    // are shown.
    const TSize taille = GetCanvasDessin().TextExtent(FStrings.AbsString());
    ChartTextOut(FAxisX + (FPlot.Width() - taille.cx) / 2,
                 FDrawOptions.DrawAbsValues() ? FPlot.Bottom + taille.cy : FPlot.Bottom, FStrings.AbsString(),
                 FColors.GraphTxtColor(), clNone);
  }
}

// Resets the pen's style and colour but not its width, so the line and tick methods set the width
// themselves.
void TKBDrawGraphique::RetablirPlume() {
  TCanvas& canvas = GetCanvasDessin();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(FColors.AxisColor());
}

void TKBDrawGraphique::DrawAbscissaLine(int32_t AAbs, TColor AColor, TPenStyle AStyle) {
  const int32_t x = AbscissaX(AAbs, true);
  // A line beyond the right edge is skipped, which matters for a last column only partly in view.
  if (x > FPlot.Right) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Pen().SetWidth(FAxisOptions.PenWidth());
  canvas.Pen().SetStyle(AStyle);
  // The gaps of a broken pen are filled with the brush colour, so the brush takes the chart's own
  // background.
  if (AStyle != psSolid) canvas.Brush().SetColor(Color());
  canvas.Pen().SetColor(AColor == clNone ? FColors.AbsColor() : AColor);
  canvas.MoveTo(x, ValueToY(FAxisOptions.MinOrd(), false));
  canvas.LineTo(x, ValueToY(FAxisOptions.MaxOrd(), false));
  RetablirPlume();
}

void TKBDrawGraphique::DrawAbscissaTick(int32_t AAbs) {
  const int32_t x = AbscissaX(AAbs, true);
  if (x > FPlot.Right) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Pen().SetWidth(FAxisOptions.PenWidth());
  // Called before drawing here, unlike in the line methods, because the tick itself uses the axis
  // colour.
  RetablirPlume();
  canvas.MoveTo(x, FZeroLine);
  canvas.LineTo(x, FZeroLine + 5);
}

void TKBDrawGraphique::DrawOrdinateLine(double AValue, TColor AColor, TPenStyle AStyle) {
  const int32_t y = ValueToY(AValue, false);
  TCanvas& canvas = GetCanvasDessin();
  const int32_t p = FAxisOptions.PenWidth();
  canvas.Pen().SetWidth(p);
  canvas.Pen().SetStyle(AStyle);
  if (AStyle != psSolid) canvas.Brush().SetColor(Color());
  canvas.Pen().SetColor(AColor == clNone ? FColors.OrdsColor() : AColor);
  // Starting one pen width to the right keeps the line off the vertical axis.
  canvas.MoveTo(FAxisX + p, y);
  canvas.LineTo(FPlot.Right, y);
  RetablirPlume();
}

void TKBDrawGraphique::DrawOrdinateTick(double AValue) {
  const int32_t y = ValueToY(AValue, false);
  TCanvas& canvas = GetCanvasDessin();
  const int32_t p = FAxisOptions.PenWidth();
  canvas.Pen().SetWidth(p);
  RetablirPlume();
  // The start is offset by the pen width but the end is fixed, so a thicker pen gives a shorter
  // tick: from FAxisX + 1 to FAxisX + 5 with a pen of 1.
  canvas.MoveTo(FAxisX + p, y);
  canvas.LineTo(FAxisX + 5, y);
}

// Places the text in one of three ways: right of the origin for AAbs at or below 0, right of the
// line when labels sit on lines, otherwise centred in the column between lines AAbs - 1 and AAbs.
// The text may wrap within two FH of height.
void TKBDrawGraphique::DrawAbscissaLabel(int32_t AAbs, const String& AText) {
  int32_t y;
  switch (FAxisOptions.AbsLabelVAlignment()) {
    case taAlignTop: y = FPlot.Top - FH; break;
    case taAlignBottom: y = FPlot.Bottom; break;
    default: y = FZeroLine; break;
  }
  TCanvas& canvas = GetCanvasDessin();
  canvas.Font().SetColor(FColors.GraphTxtColor());
  canvas.Brush().SetStyle(bsClear);
  if (AAbs <= 0) {
    const int32_t l = FPlot.Left + FAxisOptions.PenWidth() + FOriginLabelGap;
    TRect r = Rect(l, y, l + FW, y + 2 * FH);
    DrawTextW(canvas, AText, r, DT_LEFT | DT_WORDBREAK);
    return;
  }
  const int32_t x2 = AbscissaX(AAbs, true);
  const int32_t x1 = AbscissaX(AAbs - 1, true);
  if (FAxisOptions.AbsLabelOnAbsLine()) {
    TRect r = Rect(x2, y, x2 + (x2 - x1), y + 2 * FH);
    DrawTextW(canvas, AText, r, DT_LEFT | DT_WORDBREAK);
    return;
  }
  TRect r = Rect(x1, y, x2, y + 2 * FH);
  const int32_t h = DrawTextW(canvas, AText, r, DT_CENTER | DT_WORDBREAK);
  // The column before line AAbs has index AAbs - 1, so AAbs must not exceed the size of
  // FAbscisses; DrawAbscissae caps it at NbAbscisses.
  const TAbscisse& abscisse = FAbscisses[static_cast<size_t>(AAbs - 1)];
  if (abscisse.AbsPenClr == clNone && abscisse.AbsLblBrushColor == clNone) return;
  // The box follows the height returned for the text, up to the two FH the text was given.
  const TRect boite = Rect(x1, y, x2, y + std::min(2 * FH, h));
  if (abscisse.AbsLblBrushColor != clNone) {
    canvas.Brush().SetColor(abscisse.AbsLblBrushColor);
    canvas.Brush().SetStyle(abscisse.AbsLblBrushStyle);
    // Without a pen colour the outline takes the fill colour, so no separate border shows.
    DessinerRectTransparent(canvas, 100, boite,
                            abscisse.AbsPenClr == clNone ? abscisse.AbsLblBrushColor : abscisse.AbsPenClr,
                            abscisse.AbsLblBrushColor);
  } else {
    canvas.Pen().SetColor(abscisse.AbsPenClr);
    canvas.Pen().SetStyle(abscisse.AbsPenStyle);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(boite);
    RetablirPlume();
  }
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(FColors.GraphTxtColor());
  r = Rect(x1, y, x2, y + 2 * FH);
  // The box has been painted over the first text, which served to find the height, so the text is
  // written again on top.
  DrawTextW(canvas, AText, r, DT_CENTER | DT_WORDBREAK);
}

// Draws a line in the series colour with a black one just below it, running past the plot's right
// edge by one and a half margins, truncated: a margin of 9 gives 13 pixels. The value is written
// above the line's right end.
void TKBDrawGraphique::DessinerMoyenneOuMediane(const TSerie& ASerie, double AValeur) {
  TCanvas& canvas = GetCanvasDessin();
  const int32_t x0 = FAxisX + 1;
  const int32_t xl = FPlot.Right + static_cast<int32_t>(std::trunc(1.5 * FMargin));
  const int32_t y = ValueToY(AValeur, false);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(ASerie.SerieColor);
  canvas.MoveTo(x0, y);
  canvas.LineTo(xl, y);
  canvas.Pen().SetColor(clBlack);
  canvas.MoveTo(x0, y + 1);
  canvas.LineTo(xl, y + 1);
  DrawAlignedText(xl, y, Format(u"%.1f", {AValeur}), 0, 0, ASerie.SerieColor, clNone);
}

// SerieAverage and SerieMedian are worked out in DrawBarsAndDots, which must have run in the same
// painting.
void TKBDrawGraphique::DrawSerieLines() {
  for (const TSerie* serie : FSeries) {
    if (serie->SerieShowAverage) DessinerMoyenneOuMediane(*serie, serie->SerieAverage);
    if (serie->SerieShowMedian) DessinerMoyenneOuMediane(*serie, serie->SerieMedian);
  }
}

// Besides painting, this stores the SerieLgdRect of the rows it reaches and may reduce
// FLegendHeight. One FH serves both as row height and as the side of the mark.
void TKBDrawGraphique::DrawLegend() {
  if (!FDrawOptions.ShowLegend()) return;
  TCanvas& canvas = GetCanvasDessin();
  const int32_t a = FH;
  const int32_t x = FPlot.Right + FMargin / 2;
  int32_t y = FPlot.Top;
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsSolid);
  for (int32_t j = 0; j < FSeries.Count(); ++j) {
    TSerie& serie = *FSeries[j];
    if (!serie.SerieNoLegendMark) {
      if (serie.SerieKind == skDots) {
        canvas.Pen().SetWidth(ValeurAuDPI(serie.SeriePenWidth));
        canvas.Pen().SetColor(serie.SerieColor);
        // The stroke goes down first so that the dot is painted over its middle.
        if (FDrawOptions.DrawDotLines()) {
          canvas.MoveTo(x, y + a / 2);
          canvas.LineTo(x + a, y + a / 2);
        }
      }
      if (serie.HasPattern()) {
        canvas.Brush().SetBitmap(&serie.Pattern());
      } else {
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetColor(serie.SerieColor);
      }
      canvas.Pen().SetColor(AssombrirCouleur(serie.SerieColor, 80));
      if (serie.SerieKind == skDots) {
        // The dot fills the middle third of the square: with a = 15 it runs from x + 5 to x + 10.
        DrawDot(Rect(x + a / 3, y + a / 3, x + a - a / 3, y + a - a / 3), serie);
      } else if (serie.SerieKind == skBackgrounds || Empile()) {
        canvas.Rectangle(x + a / 6, y + 1, x + a - a / 6, y + a - 1);
      } else {
        // Three bars of falling height, overlapping by one pixel to share their borders: with a =
        // 15 their tops are at y, y + 5 and y + 10.
        const int32_t t = a / 3;
        canvas.Rectangle(x, y, x + t + 1, y + a);
        canvas.Rectangle(x + t, y + t, x + 2 * t + 1, y + a);
        canvas.Rectangle(x + 2 * t, y + 2 * t, x + 3 * t + 1, y + a);
      }
      canvas.Brush().SetBitmap(nullptr);
      canvas.Pen().SetWidth(1);
    }
    // The rectangle covers the name as well as the mark and reaches the buffer's right edge; it is
    // set even for a series without a mark.
    serie.SerieLgdRect = Rect(x, y, BufferRect().Width(), y + a);
    ChartTextOut(x + a + 1, y, serie.SerieName, clNone, clNone);
    y += a + 1;
    // Stops when the next row would not fit; the last series needs no such test. With a = 15, top
    // 10 and height 40, the second row leaves y at 42, and 57 exceeds 50, so the height becomes 32
    // and a triangle signals more rows. The 64-bit sums keep a very large FLegendHeight from
    // overflowing.
    if (j != FSeries.Count() - 1 && int64_t{y} + a > int64_t{FPlot.Top} + FLegendHeight) {
      FLegendHeight = y - FPlot.Top;
      DessinerTriangle(canvas, BufferRect().Width() - 2 * a, FPlot.Bottom - a, a, otrBas, clWhite, clBlack);
      break;
    }
  }
  canvas.Brush().SetStyle(bsSolid);
}

void TKBDrawGraphique::DrawTitle() {
  const String& titre = FStrings.Title();
  if (titre.empty()) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Font().SetStyle({fsBold});
  // Measured after the switch to bold, since bold text is wider.
  const TSize taille = canvas.TextExtent(titre);
  const int32_t bw = static_cast<int32_t>(std::trunc(1.5 * taille.cx));
  const int32_t bh = static_cast<int32_t>(std::trunc(1.5 * taille.cy));
  const int32_t largeur = BufferRect().Width();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColors.TitleBkgColor());
  canvas.Pen().SetColor(FColors.TitleBkgColor());
  // The box is one and a half times the text each way. A text of 100 by 16 in a width of 400 gives
  // a box from 125 to 275, 24 as its bottom, and the text at 150, 5.
  canvas.Rectangle((largeur - bw) / 2, 1, (largeur - bw) / 2 + bw, bh);
  canvas.Font().SetColor(FColors.TitleTxtColor());
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut((largeur - taille.cx) / 2, (bh - taille.cy) / 2 + 1, titre);
  canvas.Brush().SetStyle(bsSolid);
  RetablirPlume();
}

}  // namespace orv
