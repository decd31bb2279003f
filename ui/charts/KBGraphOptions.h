// The five groups of settings of the bar and dot chart: bar sizes, colours,
// texts, value axis and drawing. Each group knows its chart through a small
// host contract and repaints it whenever a setting changes; copying a group
// into another of the same class (Assign) copies the settings without
// repainting. The Stored... constants are the values a saved chart leaves
// out. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"

namespace orv {

// What the settings need of their chart.
class TGraphOptionsHost {
public:
  virtual ~TGraphOptionsHost() = default;
  // Rebuilds and shows the drawing (nothing while updates are suspended or
  // before the chart is shown).
  virtual void RepaintGraph() = 0;
  // The automatic ordinate range computed again from the series.
  virtual void ComputeOrdinateRange() = 0;
  // A length at 96 DPI at the chart's resolution.
  virtual int ValeurAuDPI(int AValeur) const = 0;
  // The chart is being read (its component state has csReading): the limits
  // are stored as given, without being kept in order.
  virtual bool EnLecture() const = 0;
};

class TBarSizes : public TPersistent {
public:
  explicit TBarSizes(TGraphOptionsHost& AGraph) : FGraph(AGraph) {}
  StringView NomClasse() const override { return u"TBarSizes"; }

  int32_t MinSize() const { return FMin; }
  // Not above MaxSize, except while the chart is read.
  void SetMinSize(int32_t AValue) { SetSize(0, AValue); }
  int32_t MaxSize() const { return FMax; }
  // Not below MinSize, except while the chart is read; 0 means no limit.
  void SetMaxSize(int32_t AValue) { SetSize(1, AValue); }
  int32_t BarSpace() const { return FBarSpace; }
  void SetBarSpace(int32_t AValue) { SetSize(2, AValue); }
  int32_t BarValueSpace() const { return FBarValueSpace; }
  void SetBarValueSpace(int32_t AValue) { SetSize(3, AValue); }
  // Both limits at once; nothing when they are already so or AMax < AMin.
  void SetMinMaxSize(int32_t AMin, int32_t AMax);

protected:
  void AssignTo(TPersistent& ADest) const override;

private:
  void SetSize(int AIndex, int32_t AValue);

  TGraphOptionsHost& FGraph;
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FBarSpace = 0;
  int32_t FBarValueSpace = 0;
};

class TGraphColors : public TPersistent {
public:
  static constexpr TColor StoredTitleBkgColor = 12961221;
  static constexpr TColor StoredTitleTxtColor = 0;
  static constexpr TColor StoredSelectedColor = 14972161;
  static constexpr TColor StoredSelectedTxtColor = -16777202;
  static constexpr TColor StoredAbsColor = 16777215;
  static constexpr TColor StoredOrdsColor = 16777215;
  static constexpr TColor StoredGraphTxtColor = 4934475;
  static constexpr TColor StoredAxisColor = 0;
  static constexpr TColor StoredSelectedFrameColor = 14972161;
  static constexpr TColor StoredGraphBkgClr = 15592941;

  explicit TGraphColors(TGraphOptionsHost& AGraph) : FGraph(AGraph) {}
  StringView NomClasse() const override { return u"TGraphColors"; }

  TColor TitleBkgColor() const { return FTitleBkgColor; }
  void SetTitleBkgColor(TColor AValue) { SetColor(FTitleBkgColor, AValue); }
  TColor TitleTxtColor() const { return FTitleTxtColor; }
  void SetTitleTxtColor(TColor AValue) { SetColor(FTitleTxtColor, AValue); }
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor AValue) { SetColor(FSelectedColor, AValue); }
  TColor SelectedTxtColor() const { return FSelectedTxtColor; }
  void SetSelectedTxtColor(TColor AValue) { SetColor(FSelectedTxtColor, AValue); }
  TColor AbsColor() const { return FAbsColor; }
  void SetAbsColor(TColor AValue) { SetColor(FAbsColor, AValue); }
  TColor OrdsColor() const { return FOrdsColor; }
  void SetOrdsColor(TColor AValue) { SetColor(FOrdsColor, AValue); }
  TColor GraphTxtColor() const { return FGraphTxtColor; }
  void SetGraphTxtColor(TColor AValue) { SetColor(FGraphTxtColor, AValue); }
  TColor AxisColor() const { return FAxisColor; }
  void SetAxisColor(TColor AValue) { SetColor(FAxisColor, AValue); }
  // Kept and copied; nothing is drawn with it.
  TColor SelectedFrameColor() const { return FSelectedFrameColor; }
  void SetSelectedFrameColor(TColor AValue) { SetColor(FSelectedFrameColor, AValue); }
  TColor GraphBkgClr() const { return FGraphBkgClr; }
  void SetGraphBkgClr(TColor AValue) { SetColor(FGraphBkgClr, AValue); }

protected:
  void AssignTo(TPersistent& ADest) const override;

private:
  void SetColor(TColor& AField, TColor AValue);

  TGraphOptionsHost& FGraph;
  TColor FAxisColor = StoredAxisColor;
  TColor FSelectedColor = StoredSelectedColor;
  TColor FSelectedTxtColor = StoredSelectedTxtColor;
  TColor FSelectedFrameColor = StoredSelectedFrameColor;
  TColor FTitleBkgColor = StoredTitleBkgColor;
  TColor FTitleTxtColor = StoredTitleTxtColor;
  TColor FAbsColor = StoredAbsColor;
  TColor FOrdsColor = StoredOrdsColor;
  TColor FGraphTxtColor = StoredGraphTxtColor;
  TColor FGraphBkgClr = StoredGraphBkgClr;
};

class TGraphStrings : public TPersistent {
public:
  explicit TGraphStrings(TGraphOptionsHost& AGraph) : FGraph(AGraph) {}
  StringView NomClasse() const override { return u"TGraphStrings"; }

  // Empty: no title band.
  const String& Title() const { return FTitle; }
  void SetTitle(const String& AValue) { SetString(FTitle, AValue); }
  // Empty: no abscissa axis title.
  const String& AbsString() const { return FAbsString; }
  void SetAbsString(const String& AValue) { SetString(FAbsString, AValue); }
  // Empty: no ordinate axis title.
  const String& OrdString() const { return FOrdString; }
  void SetOrdString(const String& AValue) { SetString(FOrdString, AValue); }
  // The origin line's label when abscissa labels sit on the lines.
  const String& Abs0String() const { return FAbs0String; }
  void SetAbs0String(const String& AValue) { SetString(FAbs0String, AValue); }

protected:
  void AssignTo(TPersistent& ADest) const override;

private:
  void SetString(String& AField, const String& AValue);

  TGraphOptionsHost& FGraph;
  String FAbsString = u"ABSCISSES";
  String FOrdString = u"ORDONNEES";
  String FTitle = u"TITRE";
  String FAbs0String;
};

class TGraphAxisOptions : public TPersistent {
public:
  static constexpr int32_t NbMinOrdLinesMin = 2;
  static constexpr int32_t NbMinOrdLinesMax = 50;
  static constexpr int32_t PenWidthMin = 1;
  static constexpr int32_t PenWidthMax = 8;

  explicit TGraphAxisOptions(TGraphOptionsHost& AGraph) : FGraph(AGraph) {}
  StringView NomClasse() const override { return u"TGraphAxisOptions"; }

  // Switching recomputes the ordinate range at once.
  bool AutoOrds() const { return FAutoOrds; }
  void SetAutoOrds(bool AValue);
  bool DrawAbsLines() const { return FDrawAbsLines; }
  void SetDrawAbsLines(bool AValue) { SetBool(FDrawAbsLines, AValue); }
  bool DrawOrdsLines() const { return FDrawOrdsLines; }
  void SetDrawOrdsLines(bool AValue) { SetBool(FDrawOrdsLines, AValue); }
  bool AbsLabelOnAbsLine() const { return FAbsLabelOnAbsLine; }
  void SetAbsLabelOnAbsLine(bool AValue) { SetBool(FAbsLabelOnAbsLine, AValue); }
  bool ForceFullLabels() const { return FForceFullLabels; }
  void SetForceFullLabels(bool AValue) { SetBool(FForceFullLabels, AValue); }
  // Brought into 2..50.
  int32_t NbMinOrdLines() const { return FNbMinOrdLines; }
  void SetNbMinOrdLines(int32_t AValue);
  // Brought into 1..8.
  int32_t PenWidth() const { return FPenWidth; }
  void SetPenWidth(int32_t AValue);
  // Not above MaxOrd, except while the chart is read.
  double MinOrd() const { return FMinOrd; }
  void SetMinOrd(double AValue);
  // Not below MinOrd, except while the chart is read.
  double MaxOrd() const { return FMaxOrd; }
  void SetMaxOrd(double AValue);
  TVerticalAlignment AbsLabelVAlignment() const { return FAbsLabelVAlignment; }
  void SetAbsLabelVAlignment(TVerticalAlignment AValue);

  // The range as computed by the chart, written without ordering or repaint.
  void EcrirePlage(double AMinOrd, double AMaxOrd) {
    FMinOrd = AMinOrd;
    FMaxOrd = AMaxOrd;
  }

protected:
  void AssignTo(TPersistent& ADest) const override;

private:
  void SetBool(bool& AField, bool AValue);

  TGraphOptionsHost& FGraph;
  int32_t FNbMinOrdLines = 5;
  double FMinOrd = -10;
  double FMaxOrd = 10;
  bool FAutoOrds = true;
  bool FDrawAbsLines = true;
  bool FDrawOrdsLines = true;
  bool FAbsLabelOnAbsLine = false;
  bool FForceFullLabels = false;
  TVerticalAlignment FAbsLabelVAlignment = taAlignBottom;
  int32_t FPenWidth = 1;
};

class TGraphDrawOptions : public TPersistent {
public:
  enum TDrawValueStyle : uint8_t { dvsNot, dvsVertical, dvsHorizontal };
  enum TDrawBarStyle : uint8_t { bsHistogram, bsRepartition };

  static constexpr bool StoredDrawAbsValues = true;
  static constexpr bool StoredContrastedTxt = true;
  static constexpr bool StoredDrawLabels = true;
  static constexpr bool StoredShowLegend = true;
  static constexpr bool StoredShowTarget = true;
  static constexpr bool StoredSelectionAbscisse = true;
  static constexpr bool StoredDrawDotLines = true;
  static constexpr bool StoredBarGradientColor = true;
  static constexpr bool StoredBarVerticalGradient = false;
  static constexpr bool StoredBarDarkPerimeterColor = true;
  static constexpr int32_t StoredDotSize = 8;
  static constexpr TDrawValueStyle StoredDrawValueBarStyle = dvsVertical;
  static constexpr TDrawValueStyle StoredDrawValueDotStyle = dvsHorizontal;
  static constexpr TDrawBarStyle StoredDrawBarStyle = bsHistogram;

  explicit TGraphDrawOptions(TGraphOptionsHost& AGraph) : FGraph(AGraph) {}
  StringView NomClasse() const override { return u"TGraphDrawOptions"; }

  bool DrawAbsValues() const { return FDrawAbsValues; }
  void SetDrawAbsValues(bool AValue) { SetBool(FDrawAbsValues, AValue); }
  bool ContrastedTxt() const { return FContrastedTxt; }
  void SetContrastedTxt(bool AValue) { SetBool(FContrastedTxt, AValue); }
  bool DrawLabels() const { return FDrawLabels; }
  void SetDrawLabels(bool AValue) { SetBool(FDrawLabels, AValue); }
  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool AValue) { SetBool(FShowLegend, AValue); }
  bool ShowTarget() const { return FShowTarget; }
  void SetShowTarget(bool AValue) { SetBool(FShowTarget, AValue); }
  bool SelectionAbscisse() const { return FSelectionAbs; }
  void SetSelectionAbscisse(bool AValue) { SetBool(FSelectionAbs, AValue); }
  bool DrawDotLines() const { return FDrawDotLines; }
  void SetDrawDotLines(bool AValue) { SetBool(FDrawDotLines, AValue); }
  bool BarGradientColor() const { return FBarGradientColor; }
  void SetBarGradientColor(bool AValue) { SetBool(FBarGradientColor, AValue); }
  bool BarVerticalGradient() const { return FBarVerticalGradient; }
  void SetBarVerticalGradient(bool AValue) { SetBool(FBarVerticalGradient, AValue); }
  bool BarDarkPerimeterColor() const { return FBarDarkPerimeterColor; }
  void SetBarDarkPerimeterColor(bool AValue) { SetBool(FBarDarkPerimeterColor, AValue); }
  // The side of a point at the chart's resolution; set at 96 DPI.
  int32_t DotSize() const { return FGraph.ValeurAuDPI(FDotSize); }
  void SetDotSize(int32_t AValue);
  TDrawValueStyle DrawValueBarStyle() const { return FDrawValueBarStyle; }
  void SetDrawValueBarStyle(TDrawValueStyle AValue) { SetValueStyle(FDrawValueBarStyle, AValue); }
  TDrawValueStyle DrawValueDotStyle() const { return FDrawValueDotStyle; }
  void SetDrawValueDotStyle(TDrawValueStyle AValue) { SetValueStyle(FDrawValueDotStyle, AValue); }
  TDrawBarStyle DrawBarStyle() const { return FDrawBarStyle; }
  void SetDrawBarStyle(TDrawBarStyle AValue);

protected:
  void AssignTo(TPersistent& ADest) const override;

private:
  void SetBool(bool& AField, bool AValue);
  void SetValueStyle(TDrawValueStyle& AField, TDrawValueStyle AValue);

  TGraphOptionsHost& FGraph;
  bool FDrawAbsValues = StoredDrawAbsValues;
  bool FContrastedTxt = StoredContrastedTxt;
  bool FBarGradientColor = StoredBarGradientColor;
  bool FBarVerticalGradient = StoredBarVerticalGradient;
  bool FBarDarkPerimeterColor = StoredBarDarkPerimeterColor;
  int32_t FDotSize = StoredDotSize;
  bool FDrawLabels = StoredDrawLabels;
  bool FDrawDotLines = StoredDrawDotLines;
  TDrawValueStyle FDrawValueBarStyle = StoredDrawValueBarStyle;
  TDrawValueStyle FDrawValueDotStyle = StoredDrawValueDotStyle;
  bool FShowLegend = StoredShowLegend;
  bool FShowTarget = StoredShowTarget;
  bool FSelectionAbs = StoredSelectionAbscisse;
  TDrawBarStyle FDrawBarStyle = StoredDrawBarStyle;
};

}  // namespace orv
