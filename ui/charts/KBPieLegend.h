// The legend of a pie chart: one row per value (colour box, name, value,
// share), a block for the values gathered in "Autres", one for the null
// values and a total row. It sizes itself to its content, reads everything
// from the chart it is linked to and highlights on the chart the value under
// the mouse. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/vcl/Panel.h"
#include "ui/charts/KBPieGraph.h"

namespace orv {

class TKBPieLegend : public TKBDoubleBufferedCtrl, public TPieLegendLink {
public:
  // The value and percentage columns.
  struct TColumns {
    bool Val = true;
    bool Percent = true;
  };

  explicit TKBPieLegend(TComponent* AOwner);
  ~TKBPieLegend() override;

  // From another legend; anything else raises EInvalidCast.
  virtual void Assign(const TComponent& ASource);

  // The link to the chart.
  void SetGraph(TKBPieGraph* AGraph) override { FGraph = AGraph; }
  TKBPieGraph* Graph() const { return FGraph; }
  const String& NullValuesLegend() const override { return FNullValuesLegend; }
  void SetNullValuesLegend(const String& AText) override { FNullValuesLegend = AText; }
  void RepaintLegend() override { Repaint(); }

  // Measures first when it sizes itself, then repaints.
  void Repaint() override;

  const TSize& Sizes() const { return FSizes; }
  TBevelEdges Edges() const { return FEdges; }
  void SetEdges(TBevelEdges AValue);
  TColor EdgeClr() const { return FEdgeClr; }
  void SetEdgeClr(TColor AValue);
  TColumns Columns() const { return FColumns; }
  void SetColumns(TColumns AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }

  bool AutoSize = true;
  bool DrawNullValues = true;
  bool KeepNullValuesPosition = false;

  // The value whose row holds (AX, AY); nil when none or without a chart.
  TGraphValue* ValeurAuPointLegende(int32_t AX, int32_t AY) const;
  // The texts of a value's columns.
  String TexteNom(TGraphValue& AValue) const;
  String TexteValeur(TGraphValue& AValue) const;
  String TextePourcentage(const TGraphValue& AValue) const;

protected:
  void DessinerContenu() override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseLeave() override;
  int HintShow(THintInfo& AHintInfo) override;

private:
  struct Colonnes;
  void DessinerLignes(const std::vector<TGraphValue*>& AValeurs, bool ABoite, bool AColonnes, bool AGras,
                      const Colonnes& ALargeurs, int32_t& AY);

  TKBPieGraph* FGraph = nullptr;
  TSize FSizes{};
  TBevelEdges FEdges;
  TColor FEdgeClr = clBlack;
  TColumns FColumns;
  bool FMesure = false;
  String FNullValuesLegend;
  String FCaption;
};

}  // namespace orv
