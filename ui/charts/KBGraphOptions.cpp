/*
 * Setters and copying for the chart's groups of settings. A setter stores its value, brought into
 * range where a range exists, then asks the host to repaint, even when the value has not changed;
 * SetMinMaxSize differs and does nothing for equal limits. Paired limits are kept in order against
 * each other, except while the host reports that it is being read. AssignTo writes the fields of a
 * destination of the same class directly, bypassing its setters and their repaint; another class
 * is left to TPersistent.
 */
#include "ui/charts/KBGraphOptions.h"

#include <algorithm>

namespace orv {

void TBarSizes::SetSize(int AIndex, int32_t AValue) {
  // While the chart is read the limits arrive one at a time, so neither can be ordered against a
  // partner not loaded yet: a minimum of 10 arriving while FMax is still 0 would be cut to 0.
  // Otherwise, with limits 10 and 40, a minimum of 50 is stored as 40.
  const bool lecture = FGraph.EnLecture();
  switch (AIndex) {
    case 0: FMin = lecture ? AValue : std::min(AValue, FMax); break;
    case 1: FMax = lecture ? AValue : std::max(AValue, FMin); break;
    case 2: FBarSpace = AValue; break;
    default: FBarValueSpace = AValue; break;
  }
  FGraph.RepaintGraph();
}

// Moves both limits together, which SetMinSize followed by SetMaxSize could not do: from 10..20 to
// 30..40, the first call would cut 30 to 20.
void TBarSizes::SetMinMaxSize(int32_t AMin, int32_t AMax) {
  if ((FMin == AMin && FMax == AMax) || AMax < AMin) return;
  FMin = AMin;
  FMax = AMax;
  FGraph.RepaintGraph();
}

void TBarSizes::AssignTo(TPersistent& ADest) const {
  auto* dest = dynamic_cast<TBarSizes*>(&ADest);
  if (!dest) return TPersistent::AssignTo(ADest);
  dest->FMin = FMin;
  dest->FMax = FMax;
}

void TGraphColors::SetColor(TColor& AField, TColor AValue) {
  AField = AValue;
  FGraph.RepaintGraph();
}

void TGraphColors::AssignTo(TPersistent& ADest) const {
  auto* dest = dynamic_cast<TGraphColors*>(&ADest);
  if (!dest) return TPersistent::AssignTo(ADest);
  dest->FAxisColor = FAxisColor;
  dest->FSelectedColor = FSelectedColor;
  dest->FSelectedTxtColor = FSelectedTxtColor;
  dest->FSelectedFrameColor = FSelectedFrameColor;
  dest->FTitleBkgColor = FTitleBkgColor;
  dest->FTitleTxtColor = FTitleTxtColor;
  dest->FAbsColor = FAbsColor;
  dest->FOrdsColor = FOrdsColor;
  dest->FGraphTxtColor = FGraphTxtColor;
  dest->FGraphBkgClr = FGraphBkgClr;
}

void TGraphStrings::SetString(String& AField, const String& AValue) {
  AField = AValue;
  FGraph.RepaintGraph();
}

void TGraphStrings::AssignTo(TPersistent& ADest) const {
  auto* dest = dynamic_cast<TGraphStrings*>(&ADest);
  if (!dest) return TPersistent::AssignTo(ADest);
  dest->FAbsString = FAbsString;
  dest->FOrdString = FOrdString;
  dest->FTitle = FTitle;
  dest->FAbs0String = FAbs0String;
}

void TGraphAxisOptions::SetAutoOrds(bool AValue) {
  if (AValue != FAutoOrds) {
    // The flag is set before the range is computed, and the range before the repaint, so that the
    // drawing uses the new limits.
    FAutoOrds = AValue;
    FGraph.ComputeOrdinateRange();
  }
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetBool(bool& AField, bool AValue) {
  AField = AValue;
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetNbMinOrdLines(int32_t AValue) {
  FNbMinOrdLines = std::clamp(AValue, NbMinOrdLinesMin, NbMinOrdLinesMax);
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetPenWidth(int32_t AValue) {
  FPenWidth = std::clamp(AValue, PenWidthMin, PenWidthMax);
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetMinOrd(double AValue) {
  // Outside reading, a minimum above the maximum stops at it: with the default range -10..10, 15
  // is stored as 10.
  FMinOrd = FGraph.EnLecture() ? AValue : std::min(AValue, FMaxOrd);
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetMaxOrd(double AValue) {
  FMaxOrd = FGraph.EnLecture() ? AValue : std::max(AValue, FMinOrd);
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::SetAbsLabelVAlignment(TVerticalAlignment AValue) {
  FAbsLabelVAlignment = AValue;
  FGraph.RepaintGraph();
}

void TGraphAxisOptions::AssignTo(TPersistent& ADest) const {
  auto* dest = dynamic_cast<TGraphAxisOptions*>(&ADest);
  if (!dest) return TPersistent::AssignTo(ADest);
  dest->FNbMinOrdLines = FNbMinOrdLines;
  dest->FMinOrd = FMinOrd;
  dest->FMaxOrd = FMaxOrd;
  dest->FAutoOrds = FAutoOrds;
  dest->FDrawAbsLines = FDrawAbsLines;
  dest->FDrawOrdsLines = FDrawOrdsLines;
  dest->FAbsLabelOnAbsLine = FAbsLabelOnAbsLine;
  dest->FForceFullLabels = FForceFullLabels;
  dest->FAbsLabelVAlignment = FAbsLabelVAlignment;
  dest->FPenWidth = FPenWidth;
}

void TGraphDrawOptions::SetBool(bool& AField, bool AValue) {
  AField = AValue;
  FGraph.RepaintGraph();
}

void TGraphDrawOptions::SetDotSize(int32_t AValue) {
  // Kept at 96 DPI; DotSize() scales it at each reading. AssignTo copies this raw field, so the
  // size is not scaled twice.
  FDotSize = AValue;
  FGraph.RepaintGraph();
}

void TGraphDrawOptions::SetValueStyle(TDrawValueStyle& AField, TDrawValueStyle AValue) {
  AField = AValue;
  FGraph.RepaintGraph();
}

void TGraphDrawOptions::SetDrawBarStyle(TDrawBarStyle AValue) {
  FDrawBarStyle = AValue;
  FGraph.RepaintGraph();
}

void TGraphDrawOptions::AssignTo(TPersistent& ADest) const {
  auto* dest = dynamic_cast<TGraphDrawOptions*>(&ADest);
  if (!dest) return TPersistent::AssignTo(ADest);
  // The dot lines and the look of the bars stay the destination's.
  dest->FDotSize = FDotSize;
  dest->FDrawAbsValues = FDrawAbsValues;
  dest->FContrastedTxt = FContrastedTxt;
  dest->FShowLegend = FShowLegend;
  dest->FShowTarget = FShowTarget;
  dest->FSelectionAbs = FSelectionAbs;
  dest->FDrawLabels = FDrawLabels;
  dest->FDrawValueBarStyle = FDrawValueBarStyle;
  dest->FDrawValueDotStyle = FDrawValueDotStyle;
  dest->FDrawBarStyle = FDrawBarStyle;
}

}  // namespace orv
