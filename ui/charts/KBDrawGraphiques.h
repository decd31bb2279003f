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
  // The plot; once painted, its right edge is the end of the last visible abscissa.
  const TRect& PlotRect() const { return FPlot; }
  // The plot's width as laid out, before the painting narrows it to the abscissae.
  int32_t LargeurTraceDisposee() const { return FLargeurTrace; }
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
  // Raises the plot's bottom by ADelta pixels (a band kept under the plot).
  void AbaisserBasTrace(int32_t ADelta) { FPlot.Bottom -= ADelta; }
  // Bar series in list order, then dot series; not the background series.
  void OrderedSeries(TSeries& AOrdre) const;
  // The number of bar slots of an abscissa: 1 for stacked bars, else the bar series (at least 1).
  int32_t BarSlots() const;
  bool Empile() const { return FDrawOptions.DrawBarStyle() == TGraphDrawOptions::bsRepartition; }

  // Texts. A colour clNone is GraphTxtColor, a background clNone none.
  void ChartTextOut(int32_t AX, int32_t AY, const String& AText, TColor AColor, TColor ABackground);
  // AHPlace: 0 from x, 1 ending at x - 2, 2 centred; AVPlace: 0 above y, 1 below, 2 centred.
  void DrawAlignedText(int32_t AX, int32_t AY, const String& AText, int AHPlace, int AVPlace, TColor AColor,
                       TColor ABackground);
  // The text, or its longest prefix that fits followed by "...", in AWidth pixels.
  void DrawTextEllipsis(int32_t AX, int32_t AY, int32_t AWidth, const String& AText, TColor AColor);
  TSize MeasureVerticalText(const String& AText);
  // AAngle 900 reads upwards from ARect's bottom left, another angle from its top right.
  void DrawVerticalText(const TRect& ARect, int AAngle, const String& AText, TColor AColor);
  String ValueText(TGraphValue& AValue, StringView AFormat, bool AVertical);
  String TotalText(TGraphValue& AValue, StringView AFormat);

  // Values.
  void DrawBarsAndDots();
  void DrawValue(TGraphValue& AValue);
  void DrawDot(const TRect& ARect, const TSerie& ASerie);
  void DrawHorizontalValueLabel(TGraphValue& AValue);
  void DrawVerticalBarLabel(TGraphValue& AValue, int32_t AExtra);

  // Frame.
  void DrawAbscissaBackgrounds();
  void DrawBackgroundSeries();
  void DrawAbscissae();
  void DrawOrdinates();
  void DrawBackgroundLabels();
  void DrawAbscissaLine(int32_t AAbs, TColor AColor, TPenStyle AStyle);
  void DrawOrdinateLine(double AValue, TColor AColor, TPenStyle AStyle);
  void DrawSerieLines();
  void DrawTitle();
  void DrawAbscissaLabel(int32_t AAbs, const String& AText);
  void DrawAbscissaTick(int32_t AAbs);
  void DrawOrdinateTick(double AValue);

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
  // The rest of DrawGraph after the layout.
  void PaintGraph();
  // The bar width of one slot: (W - 2S) div B.
  int32_t LargeurBarre() const;
  bool DansTraceHorizontal(const TRect& ARect) const { return ARect.Right >= FPlot.Left && ARect.Right <= FPlot.Right; }
  // The pen back to solid, AxisColor and the axis width.
  void RetablirPlume();
  void DessinerMoyenneOuMediane(const TSerie& ASerie, double AValeur);
  void DessinerPoints(TSeries& AOrdre);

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
  int32_t FLargeurTrace = 0;
  int32_t FBarSpace = 0;
  int32_t FFirstVisible = 0;
  int32_t FLastVisible = -1;
  int32_t FVisibleCount = 0;
};

}  // namespace orv
