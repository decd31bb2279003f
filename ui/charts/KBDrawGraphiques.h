// The bar and dot chart: series shown over a row of abscissae as points joined
// by lines, bars side by side or stacked, and background columns, with a
// value axis and its graduations, abscissa labels, a title and a legend. Each
// rebuild of the off-screen buffer lays the chart out (plot rectangle, zero
// line, abscissa width, visible window, each value's place), then paints it;
// the mappings and the hit test answer from the last layout. The statistics
// windows create it, add series and set its options. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/charts/KBGraphGraduations.h"
#include "ui/charts/KBGraphObjects.h"
#include "ui/charts/KBGraphOptions.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {

class TKBDrawGraphique : public TKBDoubleBufferedCtrl, public TGraphOptionsHost {
public:
  // One abscissa: its label and the colours of its column and label box.
  struct TAbscisse {
    TGraphValue::TDomain AbsDomain;
    // Empty: the abscissa's number, from 1.
    String AbsText;
    TColor AbsPenClr = clNone;
    TPenStyle AbsPenStyle = psSolid;
    TColor AbsBkgBrushColor = clNone;
    TColor AbsLblBrushColor = clNone;
    TBrushStyle AbsLblBrushStyle = bsSolid;
    static TAbscisse Default(const String& ATxt);
  };
  enum TypeTextPosition : uint8_t { tpHorizontal, tpVertical };
  // AAbs from 1.
  using TAbsTextEvent = std::function<void(TKBDrawGraphique& ASender, int32_t AAbs, String& ACaption)>;
  using TOrdTextEvent = std::function<void(TKBDrawGraphique& ASender, double AOrd, String& ACaption)>;
  using TValueTextEvent = std::function<void(TKBDrawGraphique& ASender, TGraphValue& AValue,
                                             TypeTextPosition ATextDrawing, String& ACaption)>;
  // ADefaultDraw comes in true; false skips the standard painting.
  using TValueDrawEvent =
      std::function<void(TKBDrawGraphique& ASender, TCanvas& ACanvas, TGraphValue& AValue, bool& ADefaultDraw)>;

  static constexpr TColor CouleurInitiale = 16316664;  // RGB(248, 248, 248)

  explicit TKBDrawGraphique(TComponent* AOwner);
  ~TKBDrawGraphique() override;

  // From another chart: colour, font, hint switch, a copy of the series and
  // the options. Anything else raises EInvalidCast.
  virtual void Assign(const TComponent& ASource);
  void ChangeScale(int AM, int AD) override;

  // Appends ASerie (the chart owns it) and repaints.
  TSerie* AddSerie(std::unique_ptr<TSerie> ASerie);
  // A new serie owning its values, pen width 1.
  TSerie* AddSerie(const String& AName, TColor AColor, TSerieKind AKind);
  TSeries& Series() { return FSeries; }
  // At least one record per abscissa of the longest serie (the list never
  // shrinks); records are changed in place before the next drawing.
  std::vector<TAbscisse>& GetAbscisses();

  // The value whose hit rectangle holds (AX, AY), points before bars, later
  // series before earlier ones; nil when none.
  TGraphValue* ValueAt(int32_t AX, int32_t AY);
  // The left pixel of abscissa AI (ARelative: counted from the first visible one).
  int32_t AbscissaX(int32_t AI, bool ARelative) const;
  // The row of value AV (the zero line for NaN); with AClamp kept in the plot.
  int32_t ValueToY(double AV, bool AClamp) const;
  double YToValue(int32_t AY) const;
  double XToAbscissa(int32_t AX) const;
  // A graduation's label (15 significant digits), through OnOrdTxtEvt.
  String OrdinateText(double AV);
  // Abscissa AN's label (from 1), through OnAbsTxtEvt.
  String AbscissaText(int32_t AN);

  TBarSizes& GraphBarSizes() { return FBarSizes; }
  TGraphColors& GraphColors() { return FColors; }
  TGraphStrings& GraphStrings() { return FStrings; }
  TGraphAxisOptions& GraphAxisOptions() { return FAxisOptions; }
  TGraphDrawOptions& GraphDrawOptions() { return FDrawOptions; }
  // Take the settings of AValue, then repaint.
  void SetGraphBarSizes(const TBarSizes& AValue);
  void SetGraphColors(const TGraphColors& AValue);
  void SetGraphStrings(const TGraphStrings& AValue);
  void SetGraphAxisOptions(const TGraphAxisOptions& AValue);
  void SetGraphDrawOptions(const TGraphDrawOptions& AValue);

  // The settings' contract.
  void RepaintGraph() override { Repaint(); }
  // The automatic range of the series into MinOrd and MaxOrd, the abscissa
  // count and the abscissa totals.
  void ComputeOrdinateRange() override;
  int ValeurAuDPI(int AValeur) const override { return TKBDoubleBufferedCtrl::ValeurAuDPI(AValeur); }
  bool EnLecture() const override { return ComponentState().Contient(csReading); }

  // The last layout.
  int32_t TextHeight() const { return FH; }
  const TRect& PlotRect() const { return FPlot; }
  int32_t AxisX() const { return FAxisX; }
  int32_t ZeroLine() const { return FZeroLine; }
  int32_t AbscissaCount() const { return FPlage.NbAbscisses; }
  int32_t AbscissaWidth() const { return FW; }
  int32_t FirstVisible() const { return FFirstVisible; }
  int32_t LastVisible() const { return FLastVisible; }
  int32_t VisibleCount() const { return FVisibleCount; }
  int32_t LegendWidth() const { return FLegendWidth; }
  int32_t LegendHeight() const { return FLegendHeight; }
  int32_t OrdLabelWidth() const { return FOrdLabelWidth; }
  // The bar spacing of the drawing (the setting, lowered when the plot is too narrow).
  int32_t BarSpace() const { return FBarSpace; }
  const std::vector<double>& Graduations() const { return FGraduations; }
  const std::vector<double>& AbscissaTotals() const { return FPlage.TotauxAbscisses; }

  TAbsTextEvent OnAbsTxtEvt;
  TOrdTextEvent OnOrdTxtEvt;
  TValueTextEvent OnValTxtEvt;
  TValueDrawEvent OnValDrawEvt;
  TValueDrawEvent OnValAfterDrawEvt;

protected:
  virtual void ComputeLegendSize();
  virtual void ClampLegendHeight();
  virtual void DrawLegend();
  virtual void ShowScrollBar(bool /*AShow*/) {}
  virtual void AfterDraw() {}
  virtual void LayoutVertical();

  void DessinerContenu() override;
  // The layout, then the painting.
  void DrawGraph();
  // The first abscissa shown when they do not all fit.
  void SetFirstVisible(int32_t AFirst) { FFirstVisible = AFirst; }
  // Bar series in list order, then dot series; not the background series.
  void OrderedSeries(TSeries& AOrdre) const;
  // The number of bar slots of an abscissa: 1 for stacked bars, else the bar series (at least 1).
  int32_t BarSlots() const;
  bool Empile() const { return FDrawOptions.DrawBarStyle() == TGraphDrawOptions::bsRepartition; }

  // Spacings at the control's resolution.
  int32_t FMargin = 20;
  int32_t FBottomMargin = 10;
  int32_t FMarkerOffset = 8;
  int32_t FOriginLabelGap = 1;

private:
  void SynchroniserAbscisses();
  void LayoutHorizontal();
  void ComputeAbscissaWidth();
  void ComputeVisibleWindow();
  void ComputeDomains();

  std::vector<TAbscisse> FAbscisses;
  TSeries FSeries{true};
  TBarSizes FBarSizes{*this};
  TGraphColors FColors{*this};
  TGraphStrings FStrings{*this};
  TGraphAxisOptions FAxisOptions{*this};
  TGraphDrawOptions FDrawOptions{*this};

  TypePlageOrdonnees FPlage;
  std::vector<double> FGraduations;
  int32_t FH = 0;
  int32_t FOrdLabelWidth = 0;
  int32_t FLegendWidth = 0;
  int32_t FLegendHeight = 0;
  TRect FPlot{};
  int32_t FAxisX = 0;
  int32_t FZeroLine = 0;
  int32_t FW = 0;
  int32_t FBarSpace = 0;
  int32_t FFirstVisible = 0;
  int32_t FLastVisible = -1;
  int32_t FVisibleCount = 0;
};

}  // namespace orv
