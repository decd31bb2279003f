// The pie and donut chart: one serie as a pie with labels and connecting
// lines, or as a ring whose centre shows the value under the mouse. Small
// values can be gathered into one "Autres" slice. Two icons in the top right
// corner switch the mode; the wheel turns the pie, the arrow keys move the
// selection, a hint and click events tell of each slice. The statistics
// window places one beside its legend. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/charts/KBGraphObjects.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {

class TKBPieGraph;

// What the chart needs of the legend shown beside it (the legend control
// implements it and tells the chart when it goes, through Notification).
class TPieLegendLink {
public:
  virtual ~TPieLegendLink() = default;
  // The chart the legend lists (nil: none).
  virtual void SetGraph(TKBPieGraph* AGraph) = 0;
  virtual const String& NullValuesLegend() const = 0;
  virtual void SetNullValuesLegend(const String& AText) = 0;
  virtual void RepaintLegend() = 0;
};

class TKBPieGraph : public TKBDoubleBufferedCtrl {
public:
  enum TTextStyle : uint8_t { tsNormal, tsAngular };
  enum TOrientation : uint8_t { CounterClockWise, ClockWise };
  using TValueClickEvent = std::function<void(TKBPieGraph& ASender, TGraphValue& AValue, int AX, int AY)>;
  using TValueHintEvent = std::function<void(TKBPieGraph& ASender, TGraphValue& AValue, bool& AShow, String& AHint)>;
  // False: nothing is drawn in the centre.
  using TValueDonutEvent =
      std::function<bool(TKBPieGraph& ASender, TGraphValue& AValue, String& AValText, String& AValDesc)>;
  using TValueDrawTxtEvent = std::function<void(TKBPieGraph& ASender, TGraphValue& AValue, String& AText)>;

  static constexpr TColor CouleurInitiale = 0xF8F8F8;

  explicit TKBPieGraph(TComponent* AOwner);
  ~TKBPieGraph() override;

  // From another pie chart; anything else raises EInvalidCast.
  virtual void Assign(const TComponent& ASource);
  // The legend is going: the chart forgets it.
  void Notification(TPieLegendLink* ALegend);

  TSerie& Serie() { return *FSerie; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue);

  // The donut flag, or true when neither labels nor values are drawn.
  bool DonutMode() const;
  // False also turns the labels, lines and values back on.
  void SetDonutMode(bool AValue);
  double StartAtAngle() const { return FStartAtAngle; }
  // Brought into -360..360, a negative angle then taking 360 more.
  void SetStartAtAngle(double AValue);
  TPieLegendLink* Legend() const { return FLegend; }
  void SetLegend(TPieLegendLink* AValue);

  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor AValue) { FLineColor = AValue; }
  TColor GroupColor() const { return FGroupColor; }
  void SetGroupColor(TColor AValue) { FGroupColor = AValue; }
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor AValue) { FSelectionColor = AValue; }
  TColor TitleBackground() const { return FTitleBackground; }
  void SetTitleBackground(TColor AValue) { FTitleBackground = AValue; }
  TColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(TColor AValue) { FTitleColor = AValue; }
  bool WheelRotation() const { return FWheelRotation; }
  void SetWheelRotation(bool AValue) { FWheelRotation = AValue; }

  bool DrawLabels = true;
  bool DrawLines = true;
  bool DrawValues = true;
  bool ContrastedText = false;
  int32_t TitleFontSize = 8;
  int32_t TitleLineCount = 1;
  TTextStyle TextStyle = tsNormal;
  double RegroupAngleLessThan = 0;
  TOrientation Orientation = CounterClockWise;
  // 0..100.
  uint8_t ValuesSpacePerCent = 10;

  void SelectionnerValeur(TGraphValue* AValue, bool ANotify);
  void DeselectionnerTout();
  void SelectionnerSuivante();
  void SelectionnerPrecedente();
  // The value hit at (AX, AY) in the last drawing; nil when none.
  TGraphValue* ValeurAuPoint(int32_t AX, int32_t AY) const;
  void DefinirValeurSurvolee(TGraphValue* AValue);
  String TexteBulle(TGraphValue& AValue);
  // The label of a value: its name and/or its share, through OnValueDrawTxtEvent.
  String TexteEtiquette(TGraphValue& AValue);

  TGraphValue* ValeurSurvolee() const { return FHovered; }
  TGraphValue* ValeurCourante() const { return FCurrent; }
  TGraphValue& ValeurGroupe() { return *FGroupValue; }
  double Total() const { return FTotal; }
  TPoint Centre() const { return FCentre; }
  int32_t Radius() const { return FRadius; }
  const TRect& PieRect() const { return FPieRect; }
  const TRect& HoleRect() const { return FHoleRect; }
  const TRect& PieIcon() const { return FPieIcon; }
  const TRect& DonutIcon() const { return FDonutIcon; }
  // The outline of a value's slice (and of its legend box).
  TColor CouleurContourTranche(const TGraphValue& AValue) const;
  // The rim point at AA value units from the start, at AK radii from the centre.
  TPoint PointDuCercle(double AA, double AK) const;

  TValueClickEvent OnValueClick;
  TValueClickEvent OnValueDblClick;
  TValueHintEvent OnValueHint;
  TValueDonutEvent OnValueDonut;
  TValueDrawTxtEvent OnValueDrawTxtEvent;
  TValueDrawTxtEvent OnFormatColValEvent;

  // The clock of double clicks (tests drive it).
  SourceTickCount Horloge = &LireTickCount;

protected:
  void DessinerContenu() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void MouseLeave() override;
  int HintShow(THintInfo& AHintInfo) override;

private:
  void CalculerTotal();
  // The value ASens places after the current one, round the serie (the first without one).
  void SelectionnerDecalee(int32_t ASens);
  void CouleursTranche(const TGraphValue& AValue);
  void DessinerTranche(TGraphValue& AValue, const TRect& ARect, float ADepart, float ABalayage, int APlume);
  void DessinerTranche(TGraphValue& AValue);
  void DessinerEtiquette(TGraphValue& AValue);
  void PlacerEtiquette(TGraphValue& AValue, const TSize& ATaille, TPoint& AAncre);
  void DessinerSurvolEtCentre();
  void DessinerIcones();
  // The widened angles of the hovered slice.
  void AnglesSurvol(const TGraphValue& AValue, float& ADepart, float& ABalayage) const;

  TColor FLineColor = clGray;
  TColor FGroupColor = RGB(121, 118, 118);
  TColor FSelectionColor = RGB(1, 117, 228);
  TColor FTitleBackground = CouleurInitiale;
  TColor FTitleColor;
  TRect FPieIcon{};
  TRect FDonutIcon{};
  bool FWheelRotation = true;
  bool FDonut = false;
  int32_t FLineHeight = 0;
  TPieLegendLink* FLegend = nullptr;
  std::unique_ptr<TGraphValue> FGroupValue;
  TGraphValue* FHovered = nullptr;
  TGraphValue* FCurrent = nullptr;
  TPoint FCentre{};
  int32_t FDiameter = 0;
  int32_t FRadius = 0;
  TRect FPieRect{};
  TRect FHoleRect{};
  double FStartAtAngle = 0;
  double FTotal = 0;
  TPoint FMouseDown{};
  uint64_t FLastClick = 0;
  String FCaption;
  std::unique_ptr<TSerie> FSerie;
};

}  // namespace orv
