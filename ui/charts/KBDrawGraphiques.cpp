/*
 * Computes the geometry of a bar and dot chart and converts between data and pixels.
 * DessinerContenu measures the height of a digit, then DrawGraph runs the layout steps in a fixed
 * order, with later steps reading fields that earlier ones wrote, and hands over to PaintGraph.
 * The value range travels through the axis options: ComputeOrdinateRange and LayoutVertical write
 * it there, and the mappings read it back.
 */
#include "ui/charts/KBDrawGraphiques.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// A pixel computed in 64 bits or as a double, kept within 32 bits.
int32_t Pixel(int64_t AValeur) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(AValeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
int32_t PixelTronque(double AValeur) {
  // NaN passes through std::clamp and its conversion to an integer is undefined, so it gives 0.
  // The clamp comes before the cast for the same reason. 2.7 gives 2 and -2.7 gives -2.
  if (std::isnan(AValeur)) return 0;
  return static_cast<int32_t>(std::trunc(
      std::clamp<double>(AValeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}
// Nearest, halves to even.
int32_t PixelArrondi(double AValeur) {
  if (std::isnan(AValeur)) return 0;
  return static_cast<int32_t>(std::nearbyint(
      std::clamp<double>(AValeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

bool DansRect(const TRect& ARect, int32_t AX, int32_t AY) {
  return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
}

}  // namespace

TKBDrawGraphique::TAbscisse TKBDrawGraphique::TAbscisse::Default(const String& ATxt) {
  TAbscisse abscisse;
  abscisse.AbsText = ATxt;
  return abscisse;
}

TKBDrawGraphique::TKBDrawGraphique(TComponent* AOwner) : TKBDoubleBufferedCtrl(AOwner) {
  SetColor(CouleurInitiale);
  Font().SetStyle({fsBold});
}

TKBDrawGraphique::~TKBDrawGraphique() = default;

void TKBDrawGraphique::Assign(const TComponent& ASource) {
  const auto* source = dynamic_cast<const TKBDrawGraphique*>(&ASource);
  // Raised before any setting changes. The abscissa records, the event handlers and the first
  // visible index are not copied.
  if (!source) throw EInvalidCast(String(SInvalidCast));
  if (source == this) return;
  SetColor(source->Color());
  Font().Assign(source->Font());
  SetShowHint(source->ShowHint());
  FSeries.Assign(source->FSeries);
  FAxisOptions.Assign(source->FAxisOptions);
  FBarSizes.Assign(source->FBarSizes);
  FColors.Assign(source->FColors);
  FDrawOptions.Assign(source->FDrawOptions);
  FStrings.Assign(source->FStrings);
}

void TKBDrawGraphique::ChangeScale(int AM, int AD) {
  TKBDoubleBufferedCtrl::ChangeScale(AM, AD);
  // Each call scales the current values, so successive changes add up: 20 with AM 144 and AD 96
  // becomes 30.
  for (int32_t* constante : {&FMargin, &FBottomMargin, &FMarkerOffset, &FOriginLabelGap})
    *constante = MulDiv(*constante, AM, AD);
}

TSerie* TKBDrawGraphique::AddSerie(std::unique_ptr<TSerie> ASerie) {
  TSerie* serie = FSeries.Add(std::move(ASerie));
  Repaint();
  return serie;
}

TSerie* TKBDrawGraphique::AddSerie(const String& AName, TColor AColor, TSerieKind AKind) {
  auto serie = std::make_unique<TSerie>();
  serie->SerieName = AName;
  serie->SerieColor = AColor;
  serie->SerieKind = AKind;
  serie->SeriePenWidth = 1;
  return AddSerie(std::move(serie));
}

std::vector<TKBDrawGraphique::TAbscisse>& TKBDrawGraphique::GetAbscisses() {
  SynchroniserAbscisses();
  return FAbscisses;
}

void TKBDrawGraphique::SetGraphBarSizes(const TBarSizes& AValue) {
  FBarSizes.Assign(AValue);
  Repaint();
}
void TKBDrawGraphique::SetGraphColors(const TGraphColors& AValue) {
  FColors.Assign(AValue);
  Repaint();
}
void TKBDrawGraphique::SetGraphStrings(const TGraphStrings& AValue) {
  FStrings.Assign(AValue);
  Repaint();
}
void TKBDrawGraphique::SetGraphAxisOptions(const TGraphAxisOptions& AValue) {
  FAxisOptions.Assign(AValue);
  Repaint();
}
void TKBDrawGraphique::SetGraphDrawOptions(const TGraphDrawOptions& AValue) {
  FDrawOptions.Assign(AValue);
  Repaint();
}

void TKBDrawGraphique::ComputeOrdinateRange() {
  FPlage.MinOrd = FAxisOptions.MinOrd();
  FPlage.MaxOrd = FAxisOptions.MaxOrd();
  CalculerPlageOrdonnees(FSeries, FAxisOptions.AutoOrds(), Empile(), FPlage);
  // Written back because the layout steps and the mappings take the bounds from the options, not
  // from FPlage.
  FAxisOptions.EcrirePlage(FPlage.MinOrd, FPlage.MaxOrd);
}

void TKBDrawGraphique::SynchroniserAbscisses() {
  int32_t n = 0;
  for (const TSerie* serie : FSeries) n = std::max(n, serie->Count());
  FPlage.NbAbscisses = n;
  // The list only grows, so labels survive when a serie gets shorter. NbAbscisses, not the list's
  // size, is the number laid out: series of 3 and 5 values give 5 even with 8 records.
  if (FAbscisses.size() < static_cast<size_t>(n))
    FAbscisses.resize(static_cast<size_t>(n), TAbscisse::Default(String()));
}

void TKBDrawGraphique::OrderedSeries(TSeries& AOrdre) const {
  AOrdre.Clear();
  for (TSerieKind genre : {skBars, skDots})
    for (TSerie* serie : FSeries)
      if (serie->SerieKind == genre) AOrdre.Add(serie);
}

int32_t TKBDrawGraphique::BarSlots() const {
  if (Empile()) return 1;
  int32_t barres = 0;
  for (const TSerie* serie : FSeries)
    if (serie->SerieKind == skBars) ++barres;
  // At least 1, since ComputeAbscissaWidth divides by it even when the chart holds only dots.
  return std::max(1, barres);
}

void TKBDrawGraphique::DessinerContenu() {
  FH = GetCanvasDessin().TextHeight(u"0");
  DrawGraph();
}

void TKBDrawGraphique::DrawGraph() {
  // The spacing may be lowered for this drawing only; the setting stays.
  FBarSpace = FBarSizes.BarSpace();
  // The order matters: the graduations start from the computed range, the legend's height is
  // clamped to the plot's top and bottom, and LayoutHorizontal needs the widths of the legend and
  // of the graduation labels. The abscissa width then decides how many abscissae are visible, and
  // the domains depend on both.
  SynchroniserAbscisses();
  ComputeOrdinateRange();
  ComputeLegendSize();
  LayoutVertical();
  ClampLegendHeight();
  LayoutHorizontal();
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColors.GraphBkgClr());
  canvas.FillRect(FPlot);
  FLargeurTrace = FPlot.Width();
  ComputeAbscissaWidth();
  // A metafile drawing skips this step and keeps the visible window it finds.
  if (!EstDessinMetafile()) ComputeVisibleWindow();
  ComputeDomains();
  PaintGraph();
}

void TKBDrawGraphique::ComputeLegendSize() {
  FLegendWidth = 0;
  FLegendHeight = 0;
  if (!FDrawOptions.ShowLegend()) return;
  TCanvas& canvas = GetCanvasDessin();
  for (const TSerie* serie : FSeries) {
    const TSize taille = canvas.TextExtent(serie->SerieName);
    // Two names 40 and 60 wide and 12 high, with FH 12 and a margin of 20, give a width of 60 + 12
    // + 20 = 92 and a height of 2 * 13 = 26.
    FLegendWidth = std::max(FLegendWidth, taille.cx + FH);
    FLegendHeight = Pixel(int64_t{FLegendHeight} + taille.cy + 1);
  }
  FLegendWidth += FMargin;
}

void TKBDrawGraphique::ClampLegendHeight() {
  if (int64_t{FPlot.Top} + FLegendHeight > FPlot.Bottom) FLegendHeight = FPlot.Bottom - FPlot.Top;
}

void TKBDrawGraphique::LayoutVertical() {
  const int32_t hauteur = BufferRect().Height();
  FPlot.Top = FH;
  if (!FStrings.Title().empty()) FPlot.Top += PixelTronque(1.5 * FH);
  FPlot.Bottom = hauteur;
  if (!FStrings.AbsString().empty()) FPlot.Bottom -= FH;

  FGraduations.clear();
  double min = FAxisOptions.MinOrd();
  double max = FAxisOptions.MaxOrd();
  // min and max are local copies, so a fixed range stays as set; an automatic one takes the bounds
  // that go with the graduations.
  if (ComputeGraduations(FSeries, min, max, FGraduations, FAxisOptions.NbMinOrdLines(), FAxisOptions.AutoOrds()) &&
      FAxisOptions.AutoOrds())
    FAxisOptions.EcrirePlage(min, max);
  FOrdLabelWidth = 0;
  TCanvas& canvas = GetCanvasDessin();
  // OrdinateText calls OnOrdTxtEvt, so the handler also runs during layout and its captions set
  // the width.
  for (double valeur : FGraduations) FOrdLabelWidth = std::max(FOrdLabelWidth, canvas.TextWidth(OrdinateText(valeur)));

  const TVerticalAlignment alignement = FAxisOptions.AbsLabelVAlignment();
  // Centred labels need a row under the plot only when the minimum is not negative, because the
  // zero line is then the plot's bottom. MinOrd must already be final here.
  if (FDrawOptions.DrawAbsValues() &&
      (alignement == taAlignBottom || (alignement == taVerticalCenter && FAxisOptions.MinOrd() >= 0)))
    FPlot.Bottom -= FH;
  if (FPlot.Bottom == hauteur) FPlot.Bottom -= FBottomMargin;
}

void TKBDrawGraphique::LayoutHorizontal() {
  const int32_t largeur = BufferRect().Width();
  FAxisX = Pixel(int64_t{FOrdLabelWidth} + (FStrings.OrdString().empty() ? FH : 2 * int64_t{FH}));
  FPlot.Left = FAxisX;
  FPlot.Right = largeur - FMargin;
  if (FDrawOptions.ShowLegend()) {
    FPlot.Right -= FLegendWidth;
  } else {
    const bool lignes = std::any_of(FSeries.begin(), FSeries.end(), [](const TSerie* ASerie) {
      return ASerie->SerieShowAverage || ASerie->SerieShowMedian;
    });
    if (lignes) FPlot.Right -= 2 * FMargin;
  }
  const double min = FAxisOptions.MinOrd();
  const double max = FAxisOptions.MaxOrd();
  // With Top 100, Bottom 200, min -25 and max 75, the line falls at 200 - 25 * 100 / 100 = 175.
  // The last branch is reached only with min < 0 < max, so its divisor is not zero.
  if (min >= 0)
    FZeroLine = FPlot.Bottom;
  else if (max <= 0)
    FZeroLine = FPlot.Top;
  else
    FZeroLine = PixelArrondi(FPlot.Bottom + min * (static_cast<double>(FPlot.Bottom) - FPlot.Top) / (max - min));
  // When labels and legend leave no room, the plot becomes empty rather than negative in width.
  if (FPlot.Width() > largeur || FPlot.Width() < 0) FPlot.Right = FPlot.Left;
}

void TKBDrawGraphique::ComputeAbscissaWidth() {
  const int64_t pw = FPlot.Width();
  FW = FPlot.Width();
  const int64_t n = FPlage.NbAbscisses;
  if (n == 0) return;
  const int64_t b = BarSlots();
  const int64_t s = FBarSpace;
  const int64_t p = FAxisOptions.PenWidth();
  // Shares the plot among the abscissae, then rebuilds the width from a whole number of pixels per
  // bar. With pw 400, n 10, b 2, s 3, p 1 and no size limits, w0 is 338 / 10 - 1 = 32, a bar gets
  // 26 / 2 = 13, and w is 6 + 26 + 1 = 33. A minimum size can make w larger, and then fewer
  // abscissae fit.
  const int64_t w0 = (pw - 2 * p - 2 * n * s) / n - p;
  const int64_t w1 = std::max(b + 2 * s, w0);
  int64_t barre = (w1 - 2 * s) / b;
  if (FBarSizes.MinSize() > barre)
    barre = FBarSizes.MinSize();
  else
    barre = std::max<int64_t>(1, barre);
  // A maximum of 0 means no limit; applied last, it wins over a larger minimum.
  if (FBarSizes.MaxSize() > 0) barre = std::min<int64_t>(barre, FBarSizes.MaxSize());
  const int64_t w = 2 * s + b * barre + p;
  if (w > pw) {
    FW = Pixel(pw);
    // Spacing gives way so that each bar keeps a pixel: with pw 10, b 4 and s 5 it drops to 3,
    // which leaves 4 pixels for 4 bars.
    if (pw - 2 * s < b) FBarSpace = Pixel((pw - b) / 2);
  } else {
    FW = Pixel(w);
  }
}

void TKBDrawGraphique::ComputeVisibleWindow() {
  const int32_t n = FPlage.NbAbscisses;
  const int64_t pw = FPlot.Width();
  int32_t m = 0;
  // The most abscissae that fit in the plot (AbscissaX(m) - axis X <= width).
  if (n > 0) m = FW <= 0 ? n : static_cast<int32_t>(std::clamp<int64_t>(pw / FW, 0, n));
  if (m == n || m < 1) {
    FFirstVisible = 0;
    FLastVisible = n - 1;
    FVisibleCount = n;
    ShowScrollBar(false);
    return;
  }
  // Keeps the window full after a scroll past the end: with n 10 and m 3, a first index of 9
  // becomes 7.
  FFirstVisible = std::clamp(FFirstVisible, 0, n - m);
  FLastVisible = FFirstVisible + m - 1;
  FVisibleCount = m;
}

void TKBDrawGraphique::ComputeDomains() {
  // Values before the first visible abscissa get no domain below, so what the last drawing left
  // must be cleared here.
  for (TSerie* serie : FSeries)
    for (TGraphValue* valeur : *serie) {
      valeur->ValDomain = {};
      valeur->ValRect = {};
    }
  for (TAbscisse& abscisse : FAbscisses) abscisse.AbsDomain = {};
  const int32_t n = FPlage.NbAbscisses;
  const int32_t p = FAxisOptions.PenWidth();
  for (TSerie* serie : FSeries)
    for (int32_t i = std::max(0, FFirstVisible); i < std::min(n, serie->Count()); ++i) {
      // With the axis at 50, a width of 33 and a pen of 3, the first visible domain runs from 50
      // to 83 - 3 + 1 = 81.
      const TGraphValue::TDomain domaine{AbscissaX(i, true), Pixel(int64_t{AbscissaX(i + 1, true)} - p + 1)};
      serie->Items(i)->ValDomain = domaine;
      FAbscisses[static_cast<size_t>(i)].AbsDomain = domaine;
    }
}

int32_t TKBDrawGraphique::AbscissaX(int32_t AI, bool ARelative) const {
  if (FPlage.NbAbscisses <= 0 || FW <= 0) return FAxisX;
  // Abscissae scrolled off to the left all fall on the axis. With FFirstVisible 4, FW 33 and the
  // axis at 50, abscissa 6 is at 116.
  const int64_t i = ARelative ? int64_t{AI} - FFirstVisible : AI;
  return Pixel(std::max<int64_t>(0, i) * FW + FAxisX);
}

double TKBDrawGraphique::XToAbscissa(int32_t AX) const {
  if (AX <= 0 || FPlage.NbAbscisses <= 0 || FW == 0) return 0;
  // The inverse of the relative AbscissaX, with a fraction: 116 gives 4 + 66 / 33 = 6. The result
  // is not limited to the existing abscissae.
  return FFirstVisible + (static_cast<double>(AX) - FAxisX) / FW;
}

int32_t TKBDrawGraphique::ValueToY(double AV, bool AClamp) const {
  const double min = FAxisOptions.MinOrd();
  const double max = FAxisOptions.MaxOrd();
  if (max == min || std::isnan(AV)) return FZeroLine;
  if (AV < 0) {
    const double d = static_cast<double>(FPlot.Bottom) - FZeroLine;
    if (min == 0 || d < 0) return FZeroLine;
    int32_t y = (max > 0 && 0 > min) ? Pixel(int64_t{FZeroLine} + PixelTronque(d * AV / min))
                                     : Pixel(int64_t{FZeroLine} + PixelTronque(d * (AV - max) / (min - max)));
    if (AClamp) y = std::min(y, FPlot.Bottom);
    return y;
  }
  const double d = static_cast<double>(FZeroLine) - FPlot.Top;
  if (max == 0 || d < 0) return FZeroLine;
  int32_t y = (max > 0 && 0 > min) ? Pixel(int64_t{FZeroLine} - PixelTronque(d * AV / max))
                                   : Pixel(int64_t{FZeroLine} - PixelTronque(d * (AV - min) / (max - min)));
  if (AClamp) y = std::max(y, FPlot.Top);
  return y;
}

double TKBDrawGraphique::YToValue(int32_t AY) const {
  const double min = FAxisOptions.MinOrd();
  const double max = FAxisOptions.MaxOrd();
  if (AY <= 0 || max == min) return 0;
  const double zero = FZeroLine;
  // The bounds' rows come from ValueToY, so that both directions share the same rounding. In the
  // range -25 to 75 with the zero line at 175, row 145 gives 75 * 30 / 75 = 30.
  const double yMax = ValueToY(max, false);
  const double yMin = ValueToY(min, false);
  if (max > 0 && 0 > min) {
    if (AY < FZeroLine) return zero == yMax ? 0 : max * (zero - AY) / (zero - yMax);
    return yMin == zero ? 0 : min * (AY - zero) / (yMin - zero);
  }
  if (yMin == yMax) return 0;
  if (max > 0 && min >= 0) return (max - min) * (zero - AY) / (yMin - yMax) + min;
  return (min - max) * (AY - zero) / (yMin - yMax) + max;
}

TGraphValue* TKBDrawGraphique::ValueAt(int32_t AX, int32_t AY) {
  // Built with false, unlike FSeries: this temporary list must not own the series it borrows.
  TSeries ordre(false);
  OrderedSeries(ordre);
  ordre.Reverse();
  for (TSerie* serie : ordre)
    for (TGraphValue* valeur : *serie)
      if (DansRect(valeur->ValRectMin(), AX, AY)) return valeur;
  return nullptr;
}

String TKBDrawGraphique::OrdinateText(double AV) {
  String texte = FloatToStr(AV);
  if (OnOrdTxtEvt) OnOrdTxtEvt(*this, AV, texte);
  return texte;
}

String TKBDrawGraphique::AbscissaText(int32_t AN) {
  String texte;
  if (AN >= 1 && static_cast<size_t>(AN) <= FAbscisses.size()) texte = FAbscisses[static_cast<size_t>(AN - 1)].AbsText;
  // The record's own text comes first, then the number, and the handler has the last word. AN 3
  // reads record 2; a number outside the list is still a valid label.
  if (texte.empty()) texte = Format(u"%d", {AN});
  if (OnAbsTxtEvt) OnAbsTxtEvt(*this, AN, texte);
  return texte;
}

}  // namespace orv
