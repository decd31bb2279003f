/*
 * Lays out and paints a pie or donut chart into the buffer, and turns mouse, wheel and keyboard
 * input into hover, selection and click events. DessinerContenu recomputes the total, the circle,
 * each slice's angles and the label rectangles, and ValeurAuPoint later reads that same state to
 * find the value under the mouse, so hit testing reflects the last drawing. Cumulative positions
 * round the circle are kept in the unit of the values and become degrees only when a point or an
 * angle is needed. FHovered and FCurrent are plain pointers into the serie and must be cleared
 * before its content is replaced.
 */
#include "ui/charts/KBPieGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"

namespace orv {

namespace {

// Rounds to the nearest integer, halves going to the even neighbour in the default rounding mode:
// 2.5 gives 2 and 3.5 gives 4. The clamp comes first because converting a double outside the
// int32_t range is undefined behaviour.
int32_t ArrondiPair(double AValeur) {
  return static_cast<int32_t>(std::nearbyint(std::clamp(AValeur, -2147483647.0, 2147483647.0)));
}

// Left and top edges count as inside, right and bottom do not, so an empty rectangle contains no
// point. Hit testing relies on this for values whose ValRect has been cleared.
bool Dans(const TRect& ARect, int32_t AX, int32_t AY) {
  return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
}

// Strict comparisons: two rectangles that only share an edge do not intersect, so labels may
// touch.
bool SeCoupent(const TRect& AA, const TRect& AB) {
  return AA.Left < AB.Right && AB.Left < AA.Right && AA.Top < AB.Bottom && AB.Top < AA.Bottom;
}

// A negative AD shrinks the rectangle by that much on each side.
TRect Agrandi(const TRect& ARect, int32_t AD) {
  return Rect(ARect.Left - AD, ARect.Top - AD, ARect.Right + AD, ARect.Bottom + AD);
}

// True when the points are at most one pixel apart on both axes. A tiny slice and a full circle
// both end up like this, so callers also look at the sweep angle or the value to tell them apart.
bool PointsConfondus(TPoint AA, TPoint AB) { return std::abs(AA.X - AB.X) <= 1 && std::abs(AA.Y - AB.Y) <= 1; }

String TexteNombreBulle(double AValeur) {
  return std::trunc(AValeur) != AValeur ? Format(u"%.1f", {AValeur}) : Format(u"%.0f", {AValeur});
}

}  // namespace

// The serie's notification keeps FTotal and the percentages up to date between drawings. The title
// background is read from Color() after SetColor, so it starts out the same as the control's
// background.
TKBPieGraph::TKBPieGraph(TComponent* AOwner)
    : TKBDoubleBufferedCtrl(AOwner),
      FTitleColor(GetCouleurTexte(true)),
      FGroupValue(std::make_unique<TGraphValue>()),
      FSerie(std::make_unique<TSerie>()) {
  InitialiserPoliceStandard(&Font());
  FSerie->SerieOnNotify = [this](TGraphValue*, TCollectionNotification) { CalculerTotal(); };
  SetColor(CouleurInitiale);
  FTitleBackground = Color();
}

// The legend holds a pointer back to this graph, which has to be cut before the graph goes.
TKBPieGraph::~TKBPieGraph() {
  if (FLegend) FLegend->SetGraph(nullptr);
  FHovered = nullptr;
  FCurrent = nullptr;
}

// Copies appearance and values; the legend link and the event handlers stay those of this graph.
// An unset line colour is resolved to the source's background at this moment, so the copy's lines
// no longer follow its own Color() afterwards. Copying from itself does nothing.
void TKBPieGraph::Assign(const TComponent& ASource) {
  const auto* source = dynamic_cast<const TKBPieGraph*>(&ASource);
  if (!source) throw EInvalidCast(String(SInvalidCast));
  if (source == this) return;
  Font().Assign(source->Font());
  SetBounds(source->Left(), source->Top(), source->Width(), source->Height());
  FCaption = source->FCaption;
  SetColor(source->Color());
  SetShowHint(source->ShowHint());
  FTitleBackground = source->FTitleBackground;
  FTitleColor = source->FTitleColor;
  FGroupColor = source->FGroupColor;
  FSelectionColor = source->FSelectionColor;
  RegroupAngleLessThan = source->RegroupAngleLessThan;
  Orientation = source->Orientation;
  FLineColor = source->FLineColor == clNone ? source->Color() : source->FLineColor;
  DrawLabels = source->DrawLabels;
  DrawLines = source->DrawLines;
  DrawValues = source->DrawValues;
  ContrastedText = source->ContrastedText;
  TextStyle = source->TextStyle;
  SetStartAtAngle(source->FStartAtAngle);
  ValuesSpacePerCent = source->ValuesSpacePerCent;
  // Both pointers refer to values of the serie about to be overwritten, so they are dropped before
  // the Assign.
  FHovered = nullptr;
  FCurrent = nullptr;
  FSerie->Assign(*source->FSerie);
}

// Forgets the legend only when it is the linked one; a call from another legend changes nothing.
void TKBPieGraph::Notification(TPieLegendLink* ALegend) {
  if (ALegend && ALegend == FLegend) FLegend = nullptr;
}

void TKBPieGraph::SetCaption(const String& AValue) {
  FCaption = AValue;
  Repaint();
}

// Hiding both labels and values is enough to get a donut, whatever FDonut says; DrawLines plays no
// part.
bool TKBPieGraph::DonutMode() const { return FDonut || (!DrawLabels && !DrawValues); }

void TKBPieGraph::SetDonutMode(bool AValue) {
  FDonut = AValue;
  // Without switching the texts back on, DonutMode would still answer true when labels and values
  // were both hidden, and the pie could not come back.
  if (!AValue) {
    DrawLabels = true;
    DrawLines = true;
    DrawValues = true;
  }
  Repaint();
}

// Limits the angle to one turn and stores it as 0..360: -90 becomes 270, 400 becomes 360. It does
// not repaint; that is left to the caller.
void TKBPieGraph::SetStartAtAngle(double AValue) {
  AValue = std::clamp(AValue, -360.0, 360.0);
  if (AValue < 0) AValue += 360;
  FStartAtAngle = AValue;
}

// The link goes both ways, so the old legend is detached and repainted before the new one is
// attached. A legend that already has a text for null values keeps it.
void TKBPieGraph::SetLegend(TPieLegendLink* AValue) {
  if (AValue == FLegend) return;
  if (FLegend) {
    FLegend->SetGraph(nullptr);
    FLegend->RepaintLegend();
  }
  FLegend = AValue;
  if (FLegend) {
    FLegend->SetGraph(this);
    if (FLegend->NullValuesLegend().empty()) FLegend->SetNullValuesLegend(u"Valeurs nulles");
    FLegend->RepaintLegend();
  }
}

// Shares are computed against the sum: values 1 and 3 give 25 and 75. When the sum is 0 the
// division is skipped and ValPerCent keeps what it held.
void TKBPieGraph::CalculerTotal() {
  FTotal = 0;
  for (const TGraphValue* v : *FSerie) FTotal += v->ValDoubleNoNan();
  if (FTotal != 0)
    for (TGraphValue* v : *FSerie) v->ValPerCent = v->ValDoubleNoNan() * 100 / FTotal;
}

// Adds AValue to the selection without deselecting the others; call DeselectionnerTout first for a
// single selection. Null, or a value that is not in the serie, only resets FCurrent. The handler
// gets the centre of the pie as its position, since no mouse point is involved, and runs before
// the repaint.
void TKBPieGraph::SelectionnerValeur(TGraphValue* AValue, bool ANotify) {
  FCurrent = nullptr;
  if (AValue && FSerie->Contains(AValue)) {
    FCurrent = AValue;
    AValue->ValSelected = true;
    if (ANotify && OnValueClick) OnValueClick(*this, *AValue, FCentre.X, FCentre.Y);
  }
  Repaint();
}

void TKBPieGraph::DeselectionnerTout() {
  for (TGraphValue* v : *FSerie) v->ValSelected = false;
  FCurrent = nullptr;
  Repaint();
}

void TKBPieGraph::SelectionnerSuivante() { SelectionnerDecalee(1); }

void TKBPieGraph::SelectionnerPrecedente() { SelectionnerDecalee(-1); }

void TKBPieGraph::SelectionnerDecalee(int32_t ASens) {
  const int32_t n = FSerie->Count();
  if (n == 0) return;
  // The index is read before DeselectionnerTout, which resets FCurrent. Adding n keeps the
  // dividend from going negative, as % keeps its sign in C++: from 0 backwards among 5 values, (0
  // - 1 + 5) % 5 gives 4. With no current value, both directions start at the first.
  const int32_t courante = FCurrent ? FSerie->IndexOf(FCurrent) : -1;
  const int32_t position = courante < 0 ? 0 : (courante + ASens + n) % n;
  DeselectionnerTout();
  SelectionnerValeur(FSerie->Items(position), true);
}

// The early return matters because this runs on each mouse move: the chart is repainted only when
// the hovered value changes.
void TKBPieGraph::DefinirValeurSurvolee(TGraphValue* AValue) {
  if (AValue == FHovered) return;
  FHovered = AValue;
  Repaint();
}

// AA is a cumulative value, not an angle, and AK scales the radius (1 is on the circle, 1.2 is
// outside). Screen Y grows downwards, so a positive angle turns clockwise. Clockwise from 0 with a
// total of 200, AA = 50 gives 90 degrees, the point straight below the centre. A zero total
// returns the centre instead of dividing by it.
TPoint TKBPieGraph::PointDuCercle(double AA, double AK) const {
  if (FTotal == 0) return FCentre;
  const double degres =
      Orientation == CounterClockWise ? -FStartAtAngle - AA * 360 / FTotal : FStartAtAngle + AA * 360 / FTotal;
  const double angle = degres * std::numbers::pi / 180;
  return TPoint{ArrondiPair(FCentre.X + FRadius * AK * std::cos(angle)),
                ArrondiPair(FCentre.Y + FRadius * AK * std::sin(angle))};
}

// Without DrawValues the text is the name alone, even when DrawLabels is off too, which is what
// the donut's centre then shows. The handler runs last and sees the finished text.
String TKBPieGraph::TexteEtiquette(TGraphValue& AValue) {
  String texte;
  if (!DrawValues)
    texte = AValue.ValName;
  else if (DrawLabels)
    texte = Format(u"%s - (%.2f%%)", {AValue.ValName, AValue.ValPerCent});
  else
    texte = Format(u"(%.2f%%)", {AValue.ValPerCent});
  if (OnValueDrawTxtEvent) OnValueDrawTxtEvent(*this, AValue, texte);
  return texte;
}

// An empty result means no hint; that is how a handler's refusal reaches HintShow.
String TKBPieGraph::TexteBulle(TGraphValue& AValue) {
  String texte = Format(u"%s\r\n%s/%s (%.1f%%)", {AValue.ValName, TexteNombreBulle(AValue.ValDouble),
                                                  TexteNombreBulle(FTotal), AValue.ValPerCent});
  if (OnValueHint) {
    bool montrer = true;
    OnValueHint(*this, AValue, montrer, texte);
    if (!montrer) texte.clear();
  }
  return texte;
}

// Finds the value at a point from the last layout. Inside the circle the point's angle is compared
// with the running sum of the slices; outside it, the label rectangles are tried in serie order.
// The donut's hole, the exact centre and the slice of grouped values give null.
TGraphValue* TKBPieGraph::ValeurAuPoint(int32_t AX, int32_t AY) const {
  const double dx = static_cast<double>(AX) - FCentre.X;
  const double dy = static_cast<double>(AY) - FCentre.Y;
  const double distance = std::hypot(dx, dy);
  if (DonutMode() && distance < FHoleRect.Width() / 2.0) return nullptr;
  if (distance <= FRadius) {
    if (FTotal == 0) return nullptr;
    double angle;
    // Straight above or below the centre the angle is set directly: 270 above and 90 below, in the
    // clockwise sense of the screen.
    if (AX == FCentre.X) {
      if (AY == FCentre.Y) return nullptr;
      angle = AY < FCentre.Y ? 270 : 90;
    } else {
      angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    }
    double somme = 0;
    if (Orientation == ClockWise) {
      // The angle is made relative to the first slice and brought to 0..360, then the first slice
      // whose end reaches it wins. With values 25 and 75 and a start of 0, a point straight to the
      // left is at 180: the sums are 90, then 360, so the second value is returned.
      double a = (angle < 0 ? angle + 360 : angle) - FStartAtAngle;
      if (a < 0) a += 360;
      for (TGraphValue* v : *FSerie) {
        // Grouped values have no slice of their own. Their common slice is drawn last, so skipping
        // them leaves the other sums right and a point on that slice matches nothing.
        if (v->ValPieInfo.ValGrouped) continue;
        somme += v->ValDoubleNoNan() * 360 / FTotal;
        if (somme >= a) return v;
      }
    } else {
      // Mirror of the clockwise case, counted from 0 down to -360. The start angle is added here
      // because slices are drawn from -FStartAtAngle.
      double a = (angle > 0 ? angle - 360 : angle) + FStartAtAngle;
      if (a > 0) a -= 360;
      for (TGraphValue* v : *FSerie) {
        if (v->ValPieInfo.ValGrouped) continue;
        somme -= v->ValDoubleNoNan() * 360 / FTotal;
        if (somme <= a) return v;
      }
    }
    return nullptr;
  }
  for (TGraphValue* v : *FSerie)
    if (Dans(v->ValRect, AX, AY)) return v;
  return nullptr;
}

void TKBPieGraph::CouleursTranche(const TGraphValue& AValue) {
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(AValue.ValBrushStyle);
  if (AValue.ValSelected) {
    canvas.Brush().SetColor(FSelectionColor);
    canvas.Pen().SetColor(GetCouleurTexteSelection());
    return;
  }
  canvas.Brush().SetColor(AValue.ValColor);
  canvas.Pen().SetColor(CouleurContourTranche(AValue));
}

// The outline stands out from the fill: lighter on dark colours, those that call for white text,
// and darker on the others, with a stronger step once the luminance exceeds 150.
TColor TKBPieGraph::CouleurContourTranche(const TGraphValue& AValue) const {
  if (AValue.ValSelected) return GetCouleurTexteSelection();
  const TColor couleur = AValue.ValColor;
  if (ChoisirCouleurTexteContrastee(couleur) == clWhite) return EclaircirCouleur(couleur, 50);
  return AssombrirCouleur(couleur, ConvertirRGBEnTSL(couleur).Luminance <= 150 ? 50 : 100);
}

void TKBPieGraph::DessinerTranche(TGraphValue& AValue, const TRect& ARect, float ADepart, float ABalayage, int APlume) {
  TCanvas& canvas = GetCanvasDessin();
  CouleursTranche(AValue);
  canvas.Pen().SetWidth(APlume);
  const TGraphValue::TPieValueRec& pie = AValue.ValPieInfo;
  // When both ends fall on the same pixel, the two points cannot tell a whole circle from a
  // sliver. The value or a sweep above 350 degrees settles it: a full ellipse, otherwise a single
  // radius line. At a radius of 20, a share of 0.5 % sweeps 1.8 degrees, about 0.6 pixel of arc,
  // and becomes a line.
  if (PointsConfondus(pie.ValANG1, pie.ValANG2)) {
    if (AValue.ValDoubleNoNan() == FTotal || std::fabs(pie.ValSweepAngle) > 350) {
      DessinerEllipse(ARect, 0, 53);
    } else {
      DeplacerVers(FCentre.X, FCentre.Y);
      TracerVers(pie.ValANG2.X, pie.ValANG2.Y);
    }
  } else {
    DessinerCamembert(ARect, pie.ValANG1, pie.ValANG2, ADepart, ABalayage, 0, 53);
    // The inner outline lies 2 pixels outside the hole so that filling the hole afterwards does
    // not erase it.
    if (DonutMode()) DessinerArc(Agrandi(FHoleRect, 2), pie.ValANG1, pie.ValANG2, ADepart, ABalayage);
  }
  canvas.Pen().SetWidth(1);
}

// Donut slices are drawn half a text line inside the circle, selected or not. In a pie, only a
// selected slice changes size, growing by that same amount.
void TKBPieGraph::DessinerTranche(TGraphValue& AValue) {
  const int32_t d = FLineHeight / 2;
  TRect r = FPieRect;
  if (DonutMode())
    r = Agrandi(r, -d);
  else if (AValue.ValSelected)
    r = Agrandi(r, d);
  DessinerTranche(AValue, r, AValue.ValPieInfo.ValStartAngle, AValue.ValPieInfo.ValSweepAngle, 1);
}

// Widens the slice by 5 degrees on each side. The sweep is negative when counterclockwise, hence
// the opposite signs: clockwise, a start of 90 and a sweep of 60 become 85 and 70. A lone value
// already fills the circle and is left as it is.
void TKBPieGraph::AnglesSurvol(const TGraphValue& AValue, float& ADepart, float& ABalayage) const {
  ADepart = AValue.ValPieInfo.ValStartAngle;
  ABalayage = AValue.ValPieInfo.ValSweepAngle;
  if (FSerie->Count() <= 1) return;
  if (Orientation == CounterClockWise) {
    ADepart += 5;
    ABalayage -= 10;
  } else {
    ADepart -= 5;
    ABalayage += 10;
  }
}

// The order matters: measure the title, set the circle, recompute the shares, lay out and draw the
// slices, then the labels, the title, the donut's hole, and last the hover effects and icons. Each
// step uses geometry left by the ones before.
void TKBPieGraph::DessinerContenu() {
  TCanvas& canvas = GetCanvasDessin();
  // GDI describes an arc by two end points, so the direction decides which of the two arcs between
  // them is drawn.
  canvas.SetArcDirection(Orientation == CounterClockWise ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
  const TRect c = BufferRect();
  int32_t largeurTitre = 0;
  int32_t hauteurTitre = 0;
  if (FCaption.empty()) {
    FLineHeight = canvas.TextHeight(u"0");
  } else {
    canvas.Font().SetSize(TitleFontSize);
    canvas.Font().SetStyle({fsBold});
    const TSize taille = canvas.TextExtent(FCaption);
    // With a caption, FLineHeight comes from the bold title font, and the slice offsets and label
    // placement follow it. The band is one and a half times the text height per title line: a
    // height of 20 reserves 30 for one line.
    FLineHeight = taille.cy;
    largeurTitre = static_cast<int32_t>(std::trunc(taille.cx * 1.5));
    hauteurTitre = static_cast<int32_t>(std::trunc(taille.cy * 1.5)) * TitleLineCount;
    canvas.SetFont(Font());
  }
  const bool donut = DonutMode();
  const int32_t m = donut && EstDessinAntiAlias() ? ValeurAuDPI(2) : 0;
  // The circle fits the smaller side left under the title. In a 300 x 200 buffer with a 30 pixel
  // title and no margin, the diameter is 170: a donut gets a radius of 85, while a pie gets 42 and
  // leaves the rest for its labels.
  FDiameter = c.Width() < c.Height() - hauteurTitre ? c.Width() - m : c.Height() - m - hauteurTitre;
  FRadius = donut ? FDiameter / 2 : FDiameter / 4;
  FCentre = TPoint{c.Left + c.Width() / 2, c.Top + hauteurTitre + (c.Height() - hauteurTitre) / 2};
  FPieRect = Rect(FCentre.X - FRadius, FCentre.Y - FRadius, FCentre.X + FRadius, FCentre.Y + FRadius);
  canvas.Pen().SetColor(FLineColor == clNone ? Color() : FLineColor);
  canvas.Pen().SetWidth(1);
  TGraphValue& groupe = *FGroupValue;
  groupe.ValDouble = 0;
  groupe.ValName = u"Autres";
  groupe.ValColor = FGroupColor;
  CalculerTotal();
  if (donut) {
    const int32_t r = FRadius / 2;
    FHoleRect = Rect(FCentre.X - r, FCentre.Y - r, FCentre.X + r, FCentre.Y + r);
  } else {
    FHoleRect = {};
  }
  // Cleared even when the total is 0 and nothing gets laid out; otherwise ValeurAuPoint would
  // still find labels from the previous drawing.
  for (TGraphValue* v : *FSerie) {
    v->ValRect = {};
    v->ValPieInfo.ValM1 = {};
    v->ValPieInfo.ValM2 = {};
  }
  if (FTotal == 0) {
    canvas.Brush().SetStyle(bsClear);
    DessinerEllipse(FPieRect, 0, 53);
    canvas.Brush().SetStyle(bsSolid);
  } else {
    for (TGraphValue* v : *FSerie) {
      // The threshold is compared with a share in percent: with 2, a value of 1.5 % joins the
      // group and one of exactly 2 % keeps its slice.
      v->ValPieInfo.ValGrouped = v->ValPerCent < RegroupAngleLessThan;
      if (v->ValPieInfo.ValGrouped) groupe.ValDouble += v->ValDoubleNoNan();
    }
    // The group's own slice must not carry the flag, or the loop below would skip it.
    groupe.ValPieInfo.ValGrouped = false;
    if (groupe.ValDouble > 0) groupe.ValPerCent = groupe.ValDouble * 100 / FTotal;
    double s = 0;
    TPoint p = PointDuCercle(0, 1);
    // The group goes last, after all the serie's slices; ValeurAuPoint depends on that order.
    std::vector<TGraphValue*> tranches(FSerie->begin(), FSerie->end());
    if (groupe.ValDouble > 0) tranches.push_back(&groupe);
    for (TGraphValue* v : tranches) {
      TGraphValue::TPieValueRec& pie = v->ValPieInfo;
      pie.ValM1 = {};
      pie.ValM2 = {};
      pie.ValMedianAngle = 0;
      v->ValRect = {};
      if (pie.ValGrouped) continue;
      // s is the sum of the slices already placed. With values 50 and 150 clockwise from 0, the
      // first has its middle at 25 and sweeps 90 degrees; the second starts at 90 degrees with its
      // middle at 125. Each slice starts from the previous one's end point, so neighbours share
      // the same pixel.
      const double valeur = v->ValDoubleNoNan();
      pie.ValMedianAngle = static_cast<float>(s + valeur / 2);
      if (Orientation == CounterClockWise) {
        pie.ValStartAngle = static_cast<float>(-FStartAtAngle - s * 360 / FTotal);
        pie.ValSweepAngle = static_cast<float>(-std::fabs(valeur) * 360 / FTotal);
      } else {
        pie.ValStartAngle = static_cast<float>(FStartAtAngle + s * 360 / FTotal);
        pie.ValSweepAngle = static_cast<float>(std::fabs(valeur) * 360 / FTotal);
      }
      s += valeur;
      pie.ValANG1 = p;
      pie.ValANG2 = PointDuCercle(s, 1);
      p = pie.ValANG2;
      if (v != FHovered) DessinerTranche(*v);
      pie.ValM1 = PointDuCercle(pie.ValMedianAngle, 1);
      pie.ValM2 = PointDuCercle(pie.ValMedianAngle, 1 + ValuesSpacePerCent / 100.0);
    }
    // A separate pass, so that no slice is painted over a label.
    if (!donut && (DrawLabels || DrawLines || DrawValues))
      for (TGraphValue* v : tranches) DessinerEtiquette(*v);
  }
  if (!FCaption.empty()) {
    canvas.Font().SetColor(FTitleColor);
    canvas.Font().SetStyle({fsBold});
    canvas.Font().SetSize(TitleFontSize);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FTitleBackground);
    canvas.Pen().SetColor(FTitleBackground);
    const int32_t x = (c.Width() - largeurTitre) / 2;
    canvas.Rectangle(x, 1, x + largeurTitre, hauteurTitre);
    DessinerTexteCentreDansRect(canvas, Rect(x, 1, x + largeurTitre, hauteurTitre), FCaption, atCentre, {}, clNone);
    canvas.SetFont(Font());
  }
  // The hole is a disc of background colour laid over the slices, without an outline; the pen
  // style is put back for what follows.
  if (donut) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.Pen().SetStyle(psClear);
    DessinerEllipse(FHoleRect, 0, 53);
    canvas.Pen().SetStyle(psSolid);
  }
  if (!EstDessinMetafile() && FLegend) FLegend->RepaintLegend();
  if (!EstDessinMetafileOuImpression()) {
    DessinerSurvolEtCentre();
    DessinerIcones();
  }
}

// Draws a value's text and the line joining it to the slice. Null or grouped values get neither,
// nor do slices under one degree whose ends meet; a full circle's ends meet too, but its sweep
// keeps its label. A mark at (0, 0) counts as not laid out.
void TKBPieGraph::DessinerEtiquette(TGraphValue& AValue) {
  TGraphValue::TPieValueRec& pie = AValue.ValPieInfo;
  const double valeur = AValue.ValDoubleNoNan();
  if (valeur == 0 || pie.ValGrouped) return;
  if (pie.ValM1 == TPoint{} || pie.ValM2 == TPoint{}) return;
  if (PointsConfondus(pie.ValANG1, pie.ValANG2) && std::fabs(pie.ValSweepAngle) < 1) return;
  TCanvas& canvas = GetCanvasDessin();
  CouleursTranche(AValue);
  String texte;
  if (DrawValues || DrawLabels) {
    canvas.Font().SetStyle({});
    texte = TexteEtiquette(AValue);
  }
  const bool gauche = pie.ValM1.X < FCentre.X;
  TPoint fin = pie.ValM2;
  TSize taille{};
  TPoint a = pie.ValM2;
  const auto ecrire = [&](TPoint APosition) {
    if (texte.empty()) return;
    if (AValue.ValSelected) {
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(FSelectionColor);
      canvas.Font().SetColor(ChoisirCouleurTexteContrastee(FSelectionColor));
    } else {
      // The selected label's contrasted colour must not carry over to the labels drawn after it.
      canvas.Brush().SetStyle(bsClear);
      canvas.Font().SetColor(Font().Color());
    }
    if (ContrastedText)
      EcrireTexteAvecHalo(canvas, APosition.X, APosition.Y, texte, clBlack, clWhite);
    else
      canvas.TextOut(APosition.X, APosition.Y, texte);
    canvas.Brush().SetStyle(bsSolid);
  };
  if (TextStyle == tsAngular) {
    TFont fonte;
    fonte.Assign(canvas.Font());
    // Font orientation is in tenths of a degree, counterclockwise, hence 3600 and the minus signs
    // for a clockwise pie. With a total of 200 and a middle at 50, starting from 0, this gives
    // -900: text reading downwards. On the left half, another half turn keeps the text from being
    // upside down.
    const double base = Orientation == CounterClockWise ? pie.ValMedianAngle * 3600 / FTotal + FStartAtAngle * 10
                                                        : -pie.ValMedianAngle * 3600 / FTotal - FStartAtAngle * 10;
    int e = static_cast<int>(std::trunc(base));
    if (gauche) e -= 1800;
    canvas.Font().SetOrientation(e);
    canvas.Font().SetStyle({fsBold});
    canvas.Font().SetQuality(fqAntialiased);
    const int32_t h = canvas.TextHeight(texte.empty() ? StringView(u"0") : StringView(texte));
    const bool dessus = pie.ValM1.Y < FCentre.Y;
    // Shifts the anchor by half a text height, along an axis that depends on the quadrant, to
    // bring the rotated text nearer to the line of its radius.
    TPoint position = a;
    if (gauche && dessus)
      position.X -= h / 2;
    else if (gauche)
      position.Y += h / 2;
    else if (dessus)
      position.Y -= h / 2;
    else
      position.X += h / 2;
    const unsigned alignement = canvas.TextAlign();
    // With TA_UPDATECP, GDI writes at the current position and ignores the coordinates passed, so
    // MoveTo is what places the text. The previous alignment is put back at once, since the other
    // labels rely on coordinates.
    canvas.SetTextAlign(TA_UPDATECP | (gauche ? TA_RIGHT | TA_BOTTOM : TA_LEFT | TA_TOP));
    canvas.MoveTo(position.X, position.Y);
    ecrire(position);
    canvas.SetTextAlign(alignement);
    canvas.SetFont(fonte);
  } else {
    if (!texte.empty()) taille = canvas.TextExtent(texte);
    PlacerEtiquette(AValue, taille, a);
    ecrire(a);
    // The line ends at the label edge facing the pie: the middle of the near side for a label
    // beside it, the bottom centre for one above and the top centre for one below. Without text it
    // ends at ValM2.
    const bool cote = taille.cy < std::abs(a.X - FCentre.X);
    const int32_t hauteur = AValue.ValRect.Height();
    if (texte.empty())
      fin = pie.ValM2;
    else if (!cote)
      fin = pie.ValM1.Y < FCentre.Y ? TPoint{a.X + taille.cx / 2, a.Y + hauteur} : TPoint{a.X + taille.cx / 2, a.Y};
    else
      fin = gauche ? TPoint{a.X + taille.cx, a.Y + hauteur / 2} : TPoint{a.X, a.Y + hauteur / 2};
  }
  if (DrawLines) {
    DeplacerVers(pie.ValM1.X, pie.ValM1.Y);
    TracerVers(fin.X, fin.Y);
  }
}

// Turns the anchor into the label's top left corner, then pushes the label away from those of
// earlier values. ValRect ends up as the text box plus one pixel around, used both for later
// labels and for hit testing.
void TKBPieGraph::PlacerEtiquette(TGraphValue& AValue, const TSize& ATaille, TPoint& AAncre) {
  TGraphValue::TPieValueRec& pie = AValue.ValPieInfo;
  const int32_t w = ATaille.cx;
  const int32_t h = ATaille.cy;
  const bool cote = h < std::abs(AAncre.X - FCentre.X);
  const bool gauche = pie.ValM1.X < FCentre.X;
  if (cote) {
    if (AAncre.X < FCentre.X) AAncre.X -= w;
  } else {
    AAncre.X -= w / 2;
    if (AAncre.Y < FCentre.Y) AAncre.Y -= h;
  }
  const auto rect = [&](TPoint AA) { return Rect(AA.X - 1, AA.Y - 1, AA.X + w + 1, AA.Y + h + 1); };
  AValue.ValRect = rect(AAncre);
  const bool autres = &AValue == FGroupValue.get();
  const int32_t position = autres ? -1 : FSerie->IndexOf(&AValue);
  // The first value has no earlier label to avoid and the group is not in the serie: both stay at
  // their anchor.
  if (position <= 0) return;
  const int32_t dx = gauche ? -1 : 1;
  const bool dessus = gauche ? pie.ValM1.Y + FLineHeight < FCentre.Y : !(pie.ValM1.Y > FCentre.Y);
  const int32_t dy = dessus ? -1 : 1;
  // A pathological layout must not hold the GUI thread: each pass stops after
  // the pie's diameter plus the label's size in steps.
  const int64_t pasMax = int64_t{FDiameter} + w + h + 16;
  // A position is rejected when it overlaps label AJ or when its top left corner lies inside the
  // circle.
  const auto gene = [&](TPoint AA, int32_t AJ) {
    const double ex = AA.X - FCentre.X;
    const double ey = AA.Y - FCentre.Y;
    return SeCoupent(rect(AA), FSerie->Items(AJ)->ValRect) || std::hypot(ex, ey) < FRadius;
  };
  // Moves one pixel diagonally outwards at each collision and then checks again from the start,
  // because a step away from one label may run into another. It stops when a whole check finds
  // nothing or the step limit is reached. AAvant sets the vertical direction and the order in
  // which labels are checked.
  const auto passe = [&](TPoint ADepart, bool AAvant) {
    TPoint a = ADepart;
    int64_t pas = 0;
    const int32_t sensY = AAvant ? dy : -dy;
    bool bouge = true;
    while (bouge && pas < pasMax) {
      bouge = false;
      if (AAvant) {
        for (int32_t j = 0; j < position && pas < pasMax; ++j)
          if (gene(a, j)) {
            a.X += dx;
            a.Y += sensY;
            ++pas;
            bouge = true;
            break;
          }
      } else {
        for (int32_t j = position - 1; j >= 0 && pas < pasMax; --j)
          if (gene(a, j)) {
            a.X += dx;
            a.Y += sensY;
            ++pas;
            bouge = true;
            break;
          }
      }
    }
    return a;
  };
  const TPoint depart = AAncre;
  const TPoint avant = passe(depart, true);
  TPoint choisi = avant;
  // A label beside the pie is also tried in the other vertical direction, and the result closer to
  // the slice's edge is kept; on a tie, the second one wins.
  if (cote && std::hypot(avant.X - pie.ValM1.X, avant.Y - pie.ValM1.Y) > 0) {
    const TPoint arriere = passe(depart, false);
    const double da = std::hypot(avant.X - pie.ValM1.X, avant.Y - pie.ValM1.Y);
    const double dr = std::hypot(arriere.X - pie.ValM1.X, arriere.Y - pie.ValM1.Y);
    if (dr <= da) choisi = arriere;
  }
  AAncre = choisi;
  AValue.ValRect = rect(AAncre);
}

// Draws the hovered slice, enlarged, over its neighbours, then fills the donut's centre with the
// details of one value.
void TKBPieGraph::DessinerSurvolEtCentre() {
  TCanvas& canvas = GetCanvasDessin();
  const bool donut = DonutMode();
  if (FHovered && FTotal != 0 && !FHovered->ValPieInfo.ValGrouped) {
    float depart, balayage;
    AnglesSurvol(*FHovered, depart, balayage);
    const TRect r = donut ? Agrandi(FPieRect, -(FRadius / 16)) : Agrandi(FPieRect, FRadius / 8);
    DessinerTranche(*FHovered, r, depart, balayage, 2);
  }
  if (!donut) return;
  // The hovered value comes first; failing that, the selected one, but only if it is alone. A
  // second selected value resets the choice and the centre stays empty.
  TGraphValue* montree = FHovered;
  if (!montree) {
    for (TGraphValue* v : *FSerie)
      if (v->ValSelected) {
        if (montree) {
          montree = nullptr;
          break;
        }
        montree = v;
      }
  }
  if (!montree) return;
  // This disc hides the part of the hovered slice that reaches into the hole, so it has to come
  // after that slice.
  const TRect trou = Agrandi(FHoleRect, -(FRadius / 16));
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.Pen().SetColor(Color());
  DessinerEllipse(trou, 0, 53);
  CouleursTranche(*montree);
  canvas.Pen().SetWidth(2);
  DessinerArc(Agrandi(trou, 1), montree->ValPieInfo.ValANG1, montree->ValPieInfo.ValANG2,
              montree->ValPieInfo.ValStartAngle, montree->ValPieInfo.ValSweepAngle);
  canvas.Pen().SetWidth(1);
  String t1 = Format(u"%.1f", {montree->ValDouble});
  String t2 = TexteEtiquette(*montree);
  // The handler receives both texts before they are measured; returning false leaves the centre
  // without text.
  if (OnValueDonut && !OnValueDonut(*this, *montree, t1, t2)) return;
  canvas.Font().SetStyle({fsBold});
  canvas.Font().SetSize(24);
  const TSize taille1 = canvas.TextExtent(t1);
  canvas.Font().SetSize(12);
  const TRect r2 = CalculerRectTexte(canvas, trou.Left, 0, trou.Width(), t2, atCentre, {fsBold}, {});
  // Both texts are centred vertically as one block: in a hole 80 high, heights of 36 and 16 leave
  // 14 pixels above.
  int32_t y = trou.Top + (trou.Height() - (taille1.cy + r2.Height())) / 2;
  canvas.Font().SetSize(24);
  const TColor couleur = montree->ValColor;
  const TColor halo = ChoisirCouleurTexteContrastee(couleur) == clWhite ? clWhite : AssombrirCouleur(couleur, 80);
  EcrireTexteAvecHalo(canvas, trou.Left + (trou.Width() - taille1.cx) / 2, y, t1, couleur, halo);
  y += taille1.cy;
  canvas.Font().SetSize(12);
  canvas.Font().SetColor(clBlack);
  canvas.Brush().SetStyle(bsClear);
  DessinerTexteDansRect(canvas, Rect(trou.Left, y, trou.Right, y + r2.Height()), t2, atCentre, {fsBold}, {}, clNone);
  canvas.Brush().SetStyle(bsSolid);
  canvas.SetFont(Font());
}

// The two rectangles stored here are the click, cursor and hint areas used by the mouse handlers.
// With 16 pixel icons, a margin of 4 and a width of 300, the donut icon spans 280 to 296 and the
// pie icon 260 to 276.
void TKBPieGraph::DessinerIcones() {
  TCanvas& canvas = GetCanvasDessin();
  const int32_t s = ValeurAuDPI(16);
  const int32_t m = ValeurAuDPI(4);
  const int32_t g = ValeurAuDPI(2);
  const int32_t w = BufferRect().Width();
  FDonutIcon = Rect(w - s - m, m, w - m, m + s);
  FPieIcon = Rect(w - 2 * s - 2 * m, m, w - s - 2 * m, m + s);
  const bool donut = DonutMode();
  for (const bool estDonut : {false, true}) {
    const TRect& icone = estDonut ? FDonutIcon : FPieIcon;
    const TColor couleur = estDonut == donut ? FSelectionColor : clSilver;
    canvas.Pen().SetColor(couleur);
    canvas.Brush().SetStyle(bsClear);
    DessinerEllipse(icone, 0, 53);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(couleur);
    const TPoint c{icone.Left + icone.Width() / 2, icone.Top + icone.Height() / 2};
    // Angles here run counterclockwise, hence the subtraction on Y, unlike in PointDuCercle.
    const auto rim = [&](double ADegres) {
      const double r = ADegres * std::numbers::pi / 180;
      return TPoint{ArrondiPair(c.X + icone.Width() / 2.0 * std::cos(r)),
                    ArrondiPair(c.Y - icone.Height() / 2.0 * std::sin(r))};
    };
    DessinerCamembert(icone, rim(135), rim(205), 135, 70, 0, 53);
    if (estDonut) {
      canvas.Brush().SetColor(Color());
      canvas.Pen().SetColor(Color());
      DessinerEllipse(Agrandi(icone, -2 * g), 0, 53);
    }
  }
  const TRect& courante = donut ? FDonutIcon : FPieIcon;
  canvas.Pen().SetColor(FSelectionColor);
  canvas.Brush().SetStyle(bsClear);
  TRect cadre = Agrandi(courante, g);
  cadre.Right += 1;
  cadre.Bottom += 1;
  DessinerCadre(cadre, 0, 53);
  canvas.Brush().SetStyle(bsSolid);
}

// Left goes to the next value and right to the previous one. Setting AKey to 0 marks the key as
// handled before the inherited method sees it.
void TKBPieGraph::KeyDown(Word& AKey, TShiftState AShift) {
  if (AKey == VK_LEFT) {
    SelectionnerSuivante();
    AKey = 0;
  } else if (AKey == VK_RIGHT) {
    SelectionnerPrecedente();
    AKey = 0;
  }
  TKBDoubleBufferedCtrl::KeyDown(AKey, AShift);
}

// Over an icon the hovered value is left unchanged.
void TKBPieGraph::MouseMove(TShiftState AShift, int AX, int AY) {
  if (Dans(FPieIcon, AX, AY) || Dans(FDonutIcon, AX, AY)) {
    SetCursor(crHandPoint);
  } else {
    SetCursor(crDefault);
    DefinirValeurSurvolee(ValeurAuPoint(AX, AY));
  }
  TKBDoubleBufferedCtrl::MouseMove(AShift, AX, AY);
}

void TKBPieGraph::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (AButton == mbLeft) {
    FMouseDown = TPoint{AX, AY};
    if (CanFocus()) SetFocus();
    if (Dans(FPieIcon, AX, AY))
      SetDonutMode(false);
    else if (Dans(FDonutIcon, AX, AY))
      SetDonutMode(true);
  }
  TKBDoubleBufferedCtrl::MouseDown(AButton, AShift, AX, AY);
}

// When a double click is wanted, the first release raises OnValueClick and its time is kept; a
// second one soon enough raises OnValueDblClick. A double click therefore gives both events, in
// that order.
void TKBPieGraph::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TKBDoubleBufferedCtrl::MouseUp(AButton, AShift, AX, AY);
  if (AButton != mbLeft || (!OnValueClick && !OnValueDblClick)) return;
  TGraphValue* valeur = ValeurAuPoint(AX, AY);
  if (!valeur) return;
  if (!OnValueDblClick) {
    OnValueClick(*this, *valeur, AX, AY);
    return;
  }
  const uint64_t maintenant = Horloge();
  const int dpi = ValeurAuDPI(96);
  // Compares this release with its own press, so letting go after a drag does not count as a
  // double click.
  const bool proche = std::abs(AX - FMouseDown.X) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
                      std::abs(AY - FMouseDown.Y) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
  if (FLastClick != 0 && maintenant - FLastClick <= GetDoubleClickTime() && proche) {
    // Back to 0, meaning no pending click, so a third quick release starts a new sequence.
    FLastClick = 0;
    OnValueDblClick(*this, *valeur, AX, AY);
  } else {
    FLastClick = maintenant;
    if (OnValueClick) OnValueClick(*this, *valeur, AX, AY);
  }
}

bool TKBPieGraph::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  if (!FWheelRotation) return TKBDoubleBufferedCtrl::DoMouseWheel(AShift, ADelta, AMousePos);
  // Written straight to the field: the setter's clamp would stop the turn.
  if (ADelta > 0)
    FStartAtAngle = FStartAtAngle >= 360 ? 6 : FStartAtAngle + 6;
  else if (ADelta < 0)
    FStartAtAngle = FStartAtAngle <= 0 ? 354 : FStartAtAngle - 6;
  const TPoint p = ScreenToClient(AMousePos);
  // The slices turn under a still mouse, so the hovered value is looked up again with the new
  // angle. It is set directly because the repaint below is needed in any case.
  FHovered = ValeurAuPoint(p.X, p.Y);
  Repaint();
  return true;
}

void TKBPieGraph::MouseLeave() {
  DefinirValeurSurvolee(nullptr);
  TKBDoubleBufferedCtrl::MouseLeave();
}

int TKBPieGraph::HintShow(THintInfo& AHintInfo) {
  AHintInfo.HintMaxWidth = 600;
  AHintInfo.HideTimeout = 1000;
  const TPoint p = AHintInfo.CursorPos;
  String bulle;
  if (Dans(FPieIcon, p.X, p.Y)) {
    bulle = u"Mode camembert";
  } else if (Dans(FDonutIcon, p.X, p.Y)) {
    bulle = u"Mode beignet";
  } else if (TGraphValue* v = ValeurAuPoint(p.X, p.Y)) {
    bulle = TexteBulle(*v);
  }
  AHintInfo.HintStr = bulle;
  // A non-zero delay has the hint asked for again, letting its text follow the mouse from slice to
  // slice.
  AHintInfo.ReshowTimeout = bulle.empty() ? 0 : 100;
  return 0;
}

}  // namespace orv
