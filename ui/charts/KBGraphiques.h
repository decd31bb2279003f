// The bar and dot chart the user works with, as the statistics windows place
// it: a scroll bar under the plot when not every abscissa fits, a hint on each
// value, the serie under the mouse outlined, a crosshair with its coordinates
// while the left button drags, an abscissa selected by a click or the arrow
// keys, value click events, Ctrl + wheel for the bar width, Ctrl + 0 to put
// it back and Ctrl + R to switch between side-by-side and stacked bars.
// What is interactive lives on the window only (the selection is drawn over
// each copy of the buffer, the outline and the crosshair on the window's
// overlay): showing the buffer again removes it. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/charts/KBDrawGraphiques.h"

namespace orv {

class TKBScrollBar;

class TKBGraphique : public TKBDrawGraphique {
public:
  using TTargetTextEvent =
      std::function<void(TKBGraphique& ASender, int32_t AX, int32_t AY, double AAbs, double AOrd, String& ATargetStr)>;
  // AAbs from 1.
  using TAbsSelectionEvent = std::function<void(TKBGraphique& ASender, int32_t AAbs)>;
  // AShow comes in true; false shows no hint.
  using TValueHintEvent =
      std::function<void(TKBGraphique& ASender, TSerie* ASerie, TGraphValue& AValue, bool& AShow, String& AHint)>;
  using TValueClickEvent =
      std::function<void(TKBGraphique& ASender, TSerie* ASerie, TGraphValue& AValue, int32_t AX, int32_t AY)>;

  // The private message that tells of a new selected abscissa once the
  // mouse or key handler has returned.
  static constexpr unsigned WM_SELECTION_ABSCISSE = 0x0400 + 0x3000;

  explicit TKBGraphique(TComponent* AOwner);
  ~TKBGraphique() override;

  // Shows the abscissae from AFirst (from 0), accepted up to N - visible + 1
  // (the layout brings a first position past the end back).
  void ScrollTo(int32_t AFirst);
  // The first visible abscissa, when it lies in 0..N - visible; the scroll
  // bar shown or hidden to match. Whether AFirst was in range (always true
  // while the user drags the scroll bar, which is then left alone).
  bool SetFirstVisible(int32_t AFirst);
  // Selects abscissa AA (from 1) when it is visible; otherwise the selection
  // goes. Whether it was selected.
  bool SelectAbs(int32_t AA);
  void ClearAbsSelection();
  // Outlines ASerie's values (with HighlightSerieOnHover).
  void HighlightSerie(TSerie* ASerie);
  // The crosshair at (AX, AY) with its "abscissa / value" text.
  void DrawTarget(int32_t AX, int32_t AY);
  // Raises AEvent for the value at (AX, AY), then clears the selection;
  // false when no value is there.
  bool FireValueEvent(int32_t AX, int32_t AY, const TValueClickEvent& AEvent);

  TKBScrollBar& ScrollBar() const { return *FScrollBar; }
  // From 1; -1 (or 0 before any choice) for none.
  int32_t SelectedAbscissa() const { return FSelectedAbs; }
  TSerie* HighlightedSerie() const { return FHighlighted; }
  bool TargetShown() const { return FTarget; }
  // The height the scroll bar takes under the plot, 0 when hidden.
  int32_t ScrollBandHeight() const;

  // False for point clouds: hovering outlines no serie.
  bool HighlightSerieOnHover = true;
  TTargetTextEvent OnTargetTextEvent;
  TAbsSelectionEvent OnAbsSelectionEvent;
  TValueHintEvent OnValueHint;
  TValueClickEvent OnValueLClick;
  TValueClickEvent OnValueRClick;
  TValueClickEvent OnValueDblClick;
  // The clock of the double click (tests drive their own).
  SourceTickCount Horloge = &LireTickCount;

protected:
  void DessinerContenu() override;
  void LayoutVertical() override;
  void AfterDraw() override;
  void ShowScrollBar(bool AShow) override;
  void AfficherBuffer() override;
  void Paint() override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;
  int HintShow(THintInfo& AHintInfo) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

private:
  void ScrollBarChange();
  // Shows the buffer again (with the selection over it): the crosshair and
  // the outline go.
  void CopierBufferEcran();
  void DrawAbsSelection(TCanvas& ACanvas);
  void OublierSurlignage();
  bool PresDuPointAppui(int AX, int AY) const;
  void SignalerSelection();

  TKBScrollBar* FScrollBar;
  int32_t FSelectedAbs = 0;
  TSerie* FHighlighted = nullptr;
  bool FTarget = false;
  TPoint FPointAppui{};
  // The last release recorded for a double click (0: none) and where it was.
  uint64_t FRelache = 0;
  TPoint FPointRelache{};
  int32_t FMinSauve = 0;
  int32_t FMaxSauve = 0;
  bool FLimitesNonSauvees = true;
};

}  // namespace orv
