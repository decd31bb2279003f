/*
 * Adds scrolling, abscissa selection, series highlighting, a measuring cross and hints to the
 * chart drawn by TKBDrawGraphique. The chart is drawn into a buffer; selection, series outline and
 * cross are painted over it on the window, so copying the buffer back erases them. FSelectedAbs
 * counts from 1, with -1 for no selection, whereas FirstVisible and LastVisible count from 0. The
 * drawing decides whether the scroll bar is needed and the bar takes height from the drawing, so
 * DessinerContenu may draw twice. Selections made by mouse or arrow keys are reported through a
 * posted message.
 */
#include "ui/charts/KBGraphiques.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DessinCanvas.h"

namespace orv {

namespace {

constexpr TColor kCouleurSelection = RGB(1, 117, 228);
constexpr TColor kCouleurCible = RGB(192, 192, 192);
constexpr Word kToucheZero = 0x30;
constexpr Word kToucheR = 0x52;

// The right and bottom edges are outside, so neighbouring rectangles never share a point and an
// empty one contains none.
bool PointDansRect(const TRect& ARect, int AX, int AY) {
  return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
}

}  // namespace

TKBGraphique::TKBGraphique(TComponent* AOwner) : TKBDrawGraphique(AOwner) {
  TControlStyle style = ControlStyle();
  // With the mouse captured, the moves and the release of a drag still arrive when the pointer has
  // left the chart.
  style.Inclure(csCaptureMouse);
  // Presses and releases come one by one: the double click on a value is
  // told by the chart itself.
  style.Exclure(csDoubleClicks);
  SetControlStyle(style);
  FScrollBar = new TKBScrollBar(this);
  FScrollBar->SetVisible(false);
  FScrollBar->SetParent(this);
  FScrollBar->SetAlign(alBottom);
  FScrollBar->SetAlignWithMargins(true);
  // The vertical margins the layout keeps from the first drawing on.
  FScrollBar->Margins().SetBounds(0, 0, 0, 1);
  SetShowHint(true);
}

TKBGraphique::~TKBGraphique() {
  // Detached first, so that a change of the bar during its destruction cannot call back into this
  // object.
  FScrollBar->OnChange = nullptr;
  Liberer(FScrollBar);
}

int32_t TKBGraphique::ScrollBandHeight() const {
  if (!FScrollBar->Visible()) return 0;
  // The extra 1 is the row of the separating line that Paint draws just above the bar. A bar 17
  // high with margins 0 and 1 takes 19.
  return FScrollBar->Height() + FScrollBar->Margins().Top() + FScrollBar->Margins().Bottom() + 1;
}

void TKBGraphique::DessinerContenu() {
  FHighlighted = nullptr;
  const bool visible = FScrollBar->Visible();
  TKBDrawGraphique::DessinerContenu();
  // A metafile drawing must not show, hide or move the bar of the chart on screen.
  if (EstDessinMetafile()) return;
  // Passing the present value still has an effect: the call shows or hides the bar according to
  // the counts left by the drawing.
  SetFirstVisible(FirstVisible());
  if (visible != FScrollBar->Visible()) {
    // The plot's height depends on the scroll band: once more with it.
    TCanvas& canvas = GetCanvasDessin();
    canvas.SetFont(Font());
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(BufferRect());
    DrawGraph();
  }
  // During a scroll the bar leads and the chart follows, so its position is not written then.
  if (!FScrollBar->DefilementEnCours()) FScrollBar->SetPositionSansEvenement(FirstVisible());
}

void TKBGraphique::LayoutVertical() {
  TKBDrawGraphique::LayoutVertical();
  AbaisserBasTrace(ScrollBandHeight());
}

void TKBGraphique::AfterDraw() {
  if (FScrollBar->DefilementEnCours() || !FScrollBar->Visible()) return;
  // 96 scaled to the chart's resolution is that resolution itself, for example 144 at 150 %.
  const int32_t c = GetSystemMetricsForDpi(SM_CXHSCROLL, ValeurAuDPI(96));
  // The bar is wider than the plot by one arrow button on each side, so its track lies under the
  // plot. With buttons of 17 and a plot from 60 to 500 in a buffer 540 wide, the margins are 43
  // and 23.
  FScrollBar->Margins().SetBounds(PlotRect().Left - c, 0, BufferRect().Width() - PlotRect().Right - c, 1);
  // The handler is off while the parameters change, otherwise the update would be taken for a
  // scroll by the user. It must be set again afterwards, since ShowScrollBar leaves a newly shown
  // bar without one.
  FScrollBar->OnChange = nullptr;
  FScrollBar->DefinirParametres(0, std::max(0, AbscissaCount() - 1), FirstVisible(), VisibleCount());
  FScrollBar->OnChange = [this](TComponent&) { ScrollBarChange(); };
}

void TKBGraphique::ShowScrollBar(bool AShow) {
  if (FScrollBar->DefilementEnCours()) return;
  if (AShow) {
    if (FScrollBar->Visible()) return;
    FScrollBar->SetPositionSansEvenement(0);
    FScrollBar->SetVisible(true);
  } else if (FScrollBar->Visible()) {
    FScrollBar->SetPositionSansEvenement(0);
    FScrollBar->OnChange = nullptr;
    FScrollBar->SetVisible(false);
  }
}

// Returns false and changes nothing when AFirst is out of range: with 30 abscissas of which 10 are
// visible, 0 to 20 are accepted. During a scroll it returns true without acting, because ScrollTo
// then sets the first abscissa. The bar is hidden only when the first and the last abscissa are
// both visible.
bool TKBGraphique::SetFirstVisible(int32_t AFirst) {
  if (FScrollBar->DefilementEnCours()) return true;
  const int32_t n = AbscissaCount();
  if (AFirst < 0 || AFirst > n - VisibleCount()) return false;
  TKBDrawGraphique::SetFirstVisible(AFirst);
  if (LastVisible() + 1 == n && AFirst == 0) {
    ShowScrollBar(false);
  } else if (!FScrollBar->Visible()) {
    ShowScrollBar(true);
    // Must follow ShowScrollBar, which puts the position back to 0.
    FScrollBar->SetPositionSansEvenement(AFirst);
  }
  return true;
}

void TKBGraphique::ScrollTo(int32_t AFirst) {
  if (AFirst == FirstVisible() || AFirst < 0 || AFirst > AbscissaCount() - VisibleCount() + 1) return;
  // The base version is called because this class's own one does nothing while a scroll is in
  // progress.
  TKBDrawGraphique::SetFirstVisible(AFirst);
  RedessinerBuffer(ClientWidth(), ClientHeight());
  CopierBufferEcran();
}

void TKBGraphique::ScrollBarChange() {
  const int32_t position = FScrollBar->Position();
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // With 30 abscissas and 10 visible, 20 is passed on to ScrollTo, while 25 is only put back to 20
  // on the bar.
  const int32_t p = std::clamp(position, 0, std::max(0, AbscissaCount() - VisibleCount()));
  if (p == position)
    ScrollTo(p);
  else
    FScrollBar->SetPositionSansEvenement(p);
}

void TKBGraphique::CopierBufferEcran() { MontrerBuffer(); }

void TKBGraphique::AfficherBuffer() {
  if (!Parent()) return;
  TRect r = BufferRect();
  // The scroll band is left out of the copy, so the buffer does not cover the bar. The selection
  // is drawn after the copy and stays out of the buffer, so changing it needs no new drawing of
  // the chart.
  r.Bottom = std::max(r.Top, r.Bottom - ScrollBandHeight());
  Canvas().CopyRect(r, Buffer().Canvas(), r);
  DrawAbsSelection(Canvas());
}

void TKBGraphique::Paint() {
  TKBDrawGraphique::Paint();
  if (!FScrollBar->Visible()) return;
  TCanvas& canvas = Canvas();
  // Fills the band around the bar, then draws the separating line above it and one line at each
  // end of the bar.
  const int32_t haut = FScrollBar->Top() - 1;
  const int32_t gauche = FScrollBar->Left() - 1;
  const int32_t droite = FScrollBar->Left() + FScrollBar->Width();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(Rect(0, haut, ClientWidth(), ClientHeight()));
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clGrayText);
  canvas.MoveTo(0, haut);
  canvas.LineTo(ClientWidth(), haut);
  canvas.MoveTo(gauche, haut);
  canvas.LineTo(gauche, ClientHeight());
  canvas.MoveTo(droite, haut);
  canvas.LineTo(droite, ClientHeight());
}

void TKBGraphique::DrawAbsSelection(TCanvas& ACanvas) {
  if (!GraphDrawOptions().SelectionAbscisse()) return;
  // The selection spans from its own abscissa to the next: number 3 goes from AbscissaX(2) to
  // AbscissaX(3), cut at the plot's right edge. One scrolled out of view is kept but not drawn.
  const int32_t i = FSelectedAbs - 1;
  if (FSelectedAbs < 1 || i < FirstVisible() || i > LastVisible()) return;
  const int32_t h = ACanvas.TextHeight(u"0");
  const int32_t x1 = AbscissaX(i, true);
  const int32_t x2 = std::min(PlotRect().Right, AbscissaX(FSelectedAbs, true));
  const TRect r = Rect(x1, PlotRect().Top - h + 1, x2, PlotRect().Bottom + h - 1);
  DessinerRectTransparent(ACanvas, 32, r, kCouleurSelection, kCouleurSelection);
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Pen().SetWidth(2);
  ACanvas.Pen().SetColor(GraphColors().SelectedColor());
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Rectangle(r);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Brush().SetStyle(bsSolid);
}

// AA counts from 1. A number that is not visible clears the selection and returns false, which
// tells MouseDown not to report anything.
bool TKBGraphique::SelectAbs(int32_t AA) {
  if (!GraphDrawOptions().SelectionAbscisse()) return false;
  if (AA - 1 >= FirstVisible() && AA - 1 <= LastVisible()) {
    FSelectedAbs = AA;
    CopierBufferEcran();
    return true;
  }
  ClearAbsSelection();
  return false;
}

void TKBGraphique::ClearAbsSelection() {
  // With no selection nothing is copied to the window, so a caller that needs the cross erased
  // must do it itself, as DrawTarget does.
  if (FSelectedAbs < 0) return;
  FTarget = false;
  FSelectedAbs = -1;
  CopierBufferEcran();
}

void TKBGraphique::OublierSurlignage() {
  FHighlighted = nullptr;
  FTarget = false;
  CopierBufferEcran();
}

void TKBGraphique::HighlightSerie(TSerie* ASerie) {
  // Skipping the series already highlighted avoids a repaint at each mouse move over it.
  if (!ASerie || ASerie == FHighlighted || !HighlightSerieOnHover) return;
  FHighlighted = ASerie;
  FTarget = false;
  // Erases the previous series' outline before the new one is drawn.
  CopierBufferEcran();
  TCanvas& canvas = CanvasFenetre();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(2);
  canvas.Brush().SetStyle(bsClear);
  for (TGraphValue* valeur : *ASerie) canvas.Rectangle(valeur->ValRectMin());
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetStyle(bsSolid);
  PresenterFenetre();
}

void TKBGraphique::DrawTarget(int32_t AX, int32_t AY) {
  if (!GraphDrawOptions().ShowTarget()) return;
  // Either branch copies the buffer back once, which erases the cross of the previous mouse move.
  if (FSelectedAbs < 0)
    CopierBufferEcran();
  else
    ClearAbsSelection();
  TCanvas& canvas = CanvasFenetre();
  canvas.Pen().SetColor(kCouleurCible);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psDash);
  canvas.MoveTo(AxisX(), AY);
  canvas.LineTo(PlotRect().Right, AY);
  canvas.MoveTo(AX, PlotRect().Top);
  canvas.LineTo(AX, PlotRect().Bottom);
  canvas.Pen().SetStyle(psSolid);
  const double a = XToAbscissa(AX);
  const double v = YToValue(AY);
  String texte = Format(u"%.1f / %.1f", {a, v});
  // The handler receives the default text, such as "2.5 / 10.0", and may replace it before it is
  // drawn.
  if (OnTargetTextEvent) OnTargetTextEvent(*this, AX, AY, a, v, texte);
  const int32_t c = GetSystemMetricsForDpi(SM_CYCURSOR, ValeurAuDPI(96));
  canvas.SetFont(Font());
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(AX + 2, AY - c / 2, texte);
  canvas.Brush().SetStyle(bsSolid);
  PresenterFenetre();
  // Set last, because ClearAbsSelection above resets it.
  FTarget = true;
}

// Returns true as soon as a value lies under the point, even when AEvent is empty; the abscissa
// selection is cleared in that case too.
bool TKBGraphique::FireValueEvent(int32_t AX, int32_t AY, const TValueClickEvent& AEvent) {
  TGraphValue* valeur = ValueAt(AX, AY);
  if (!valeur) return false;
  if (AEvent) AEvent(*this, valeur->ValSerie, *valeur, AX, AY);
  ClearAbsSelection();
  return true;
}

// Tells a trembling click from a drag. Both distances must be below the system's double-click
// tolerance: with 4, a move of 3 is near and one of 4 is not.
bool TKBGraphique::PresDuPointAppui(int AX, int AY) const {
  const int dpi = ValeurAuDPI(96);
  return std::abs(AX - FPointAppui.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
         std::abs(AY - FPointAppui.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
}

// Posted rather than called, so the handler runs once the current mouse or key message is
// finished.
void TKBGraphique::SignalerSelection() { PostMessage(*this, WM_SELECTION_ABSCISSE, 0, 0); }

void TKBGraphique::MouseMove(TShiftState AShift, int AX, int AY) {
  TKBDrawGraphique::MouseMove(AShift, AX, AY);
  if (AShift.Contient(ssLeft)) {
    if (FHighlighted) {
      FHighlighted = nullptr;
      CopierBufferEcran();
    }
    // The cross appears once the drag has left the press point, and goes away when the pointer
    // leaves the plot or comes back near that point.
    if (PointDansRect(PlotRect(), AX, AY) && !PresDuPointAppui(AX, AY)) {
      DrawTarget(AX, AY);
    } else if (FTarget) {
      CopierBufferEcran();
      FTarget = false;
    }
    return;
  }
  if (AShift.Contient(ssRight) || AShift.Contient(ssMiddle)) return;
  // Values come before the legend: a value drawn over a legend entry wins.
  if (TGraphValue* valeur = ValueAt(AX, AY)) {
    HighlightSerie(valeur->ValSerie);
    return;
  }
  if (GraphDrawOptions().ShowLegend())
    for (TSerie* serie : Series())
      if (PointDansRect(serie->SerieLgdRect, AX, AY)) {
        HighlightSerie(serie);
        return;
      }
  if (FHighlighted) OublierSurlignage();
}

void TKBGraphique::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TKBDrawGraphique::MouseDown(AButton, AShift, AX, AY);
  if (AButton == mbRight) {
    FireValueEvent(AX, AY, OnValueRClick);
    return;
  }
  if (AButton != mbLeft) return;
  FPointAppui = TPoint{AX, AY};
  // A handler for clicks on values takes over the left button; a click selects an abscissa only
  // when neither handler is set.
  if (OnValueLClick || OnValueDblClick) {
    FireValueEvent(AX, AY, OnValueLClick);
  } else if (GraphDrawOptions().SelectionAbscisse()) {
    if (AX < AxisX()) {
      ClearAbsSelection();
    } else {
      const double a = XToAbscissa(AX);
      // Clamped before the cast, since converting a double too large for an int32_t is undefined.
      // 2.7 gives number 3; the ends give 0 and the count plus 1, which SelectAbs refuses.
      const int32_t numero = static_cast<int32_t>(std::clamp<double>(std::trunc(a), -1, AbscissaCount())) + 1;
      if (SelectAbs(numero)) SignalerSelection();
    }
  }
}

void TKBGraphique::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TKBDrawGraphique::MouseUp(AButton, AShift, AX, AY);
  if (AButton != mbLeft) return;
  if (!FTarget) {
    const uint64_t maintenant = Horloge();
    const int dpi = ValeurAuDPI(96);
    const auto proches = [dpi](TPoint AP1, int AX2, int AY2) {
      return std::abs(AX2 - AP1.X) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
             std::abs(AY2 - AP1.Y) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
    };
    if (!proches(FPointAppui, AX, AY)) {
      // The release after a drag.
      FRelache = maintenant;
      FPointRelache = TPoint{AX, AY};
    } else if (FRelache != 0 && maintenant - FRelache <= GetDoubleClickTime() && proches(FPointRelache, AX, AY)) {
      // Zero means no earlier release, so a third click starts a new pair instead of making a
      // second double click. With a delay of 500, releases at 1000 and 1300 fire the event and one
      // at 1600 counts as a first.
      FRelache = 0;
      FireValueEvent(AX, AY, OnValueDblClick);
    } else {
      // A release at rest: the first of a possible double click.
      FRelache = maintenant;
      FPointRelache = TPoint{AX, AY};
    }
  } else {
    CopierBufferEcran();
    FTarget = false;
  }
  // The arrow and Ctrl keys reach KeyDown only when the chart has the focus.
  if (CanFocus()) SetFocus();
}

bool TKBGraphique::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  const bool traite = TKBDrawGraphique::DoMouseWheel(AShift, ADelta, AMousePos);
  if (AShift.Contient(ssCtrl)) {
    TBarSizes& tailles = GraphBarSizes();
    // The limits are saved at the first zoom step only, so Ctrl+0 brings back those from before
    // the whole zoom.
    if (FLimitesNonSauvees) {
      FMinSauve = tailles.MinSize();
      FMaxSauve = tailles.MaxSize();
      FLimitesNonSauvees = false;
    }
    // Equal limits fix the bar size: from a minimum of 10, one step gives 11 or 9, and it never
    // goes below 1.
    const int32_t s = ADelta > 0 ? tailles.MinSize() + 1 : std::max(1, tailles.MinSize() - 1);
    tailles.SetMinMaxSize(s, s);
    return true;
  }
  if (FScrollBar->Visible()) {
    FScrollBar->SetPosition(FScrollBar->Position() + (ADelta > 0 ? 1 : -1));
    return true;
  }
  return traite;
}

bool TKBGraphique::WantSpecialKey(Word AKey) {
  // Without this claim the arrow keys would move the focus between controls instead of reaching
  // KeyDown.
  return (AKey == VK_LEFT || AKey == VK_RIGHT) && GraphDrawOptions().SelectionAbscisse();
}

void TKBGraphique::KeyDown(Word& AKey, TShiftState AShift) {
  if (GraphDrawOptions().SelectionAbscisse()) {
    if (AKey == VK_LEFT && FSelectedAbs > 1) {
      --FSelectedAbs;
      // FSelectedAbs counts from 1 and FirstVisible from 0. With FirstVisible at 5, going from 6
      // to 5 leaves the view, so the chart scrolls to 4 and the new drawing shows the selection.
      if (FSelectedAbs > FirstVisible())
        SelectAbs(FSelectedAbs);
      else
        ScrollTo(FirstVisible() - 1);
      SignalerSelection();
    } else if (AKey == VK_RIGHT && FSelectedAbs < AbscissaCount()) {
      // From no selection, the first visible abscissa (counting on from
      // -1 would never reach one).
      FSelectedAbs = FSelectedAbs < 1 ? FirstVisible() + 1 : FSelectedAbs + 1;
      if (FSelectedAbs - 1 > LastVisible())
        ScrollTo(FirstVisible() + 1);
      else
        SelectAbs(FSelectedAbs);
      SignalerSelection();
    }
  }
  if (AShift.Contient(ssCtrl)) {
    if (AKey == kToucheZero || AKey == VK_NUMPAD0) {
      // Restores the limits only if a zoom saved them; the flag then lets the next zoom save
      // again.
      if (!FLimitesNonSauvees) GraphBarSizes().SetMinMaxSize(FMinSauve, FMaxSauve);
      FLimitesNonSauvees = true;
    } else if (AKey == kToucheR && GraphAxisOptions().AutoOrds()) {
      TGraphDrawOptions& options = GraphDrawOptions();
      options.SetDrawBarStyle(options.DrawBarStyle() == TGraphDrawOptions::bsHistogram
                                  ? TGraphDrawOptions::bsRepartition
                                  : TGraphDrawOptions::bsHistogram);
    }
  }
  TKBDrawGraphique::KeyDown(AKey, AShift);
}

int TKBGraphique::HintShow(THintInfo& AHintInfo) {
  const int resultat = TKBDrawGraphique::HintShow(AHintInfo);
  // For a hint request, 0 shows the hint and another value suppresses it; none is shown over the
  // cross.
  if (FTarget) return 1;
  TGraphValue* valeur = ValueAt(AHintInfo.CursorPos.X, AHintInfo.CursorPos.Y);
  if (!valeur) return resultat;
  TSerie* serie = valeur->ValSerie;
  String titre;
  if (serie) titre = serie->SerieHintTitle.empty() ? serie->SerieName : serie->SerieHintTitle;
  const String ligne = valeur->ValHint.empty() ? valeur->ValName : valeur->ValHint;
  // When title and line are the same text, it is written once, above the value.
  String bulle = titre == ligne ? Format(u"%s\r\n%s", {titre, valeur->ValDoubleToString()})
                                : Format(u"%s\r\n%s\r\n%s", {titre, ligne, valeur->ValDoubleToString()});
  bool montrer = true;
  if (OnValueHint) OnValueHint(*this, serie, *valeur, montrer, bulle);
  if (!montrer) return 1;
  AHintInfo.HintStr = bulle;
  AHintInfo.HintMaxWidth = 400;
  // Asking again after 100 ms lets the hint follow the pointer from one value to another inside
  // the same control, while the huge hide delay keeps it from expiring.
  AHintInfo.ReshowTimeout = 100;
  AHintInfo.HideTimeout = std::numeric_limits<int32_t>::max();
  return 0;
}

void TKBGraphique::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId != WM_SELECTION_ABSCISSE) {
    TKBDrawGraphique::MessagePersonnalise(AId, AWParam, ALParam);
    return;
  }
  // Reads the selection on arrival, so after several quick changes the handler gets the latest
  // one, or -1 if it has been cleared meanwhile.
  if (OnAbsSelectionEvent) OnAbsSelectionEvent(*this, FSelectedAbs);
}

}  // namespace orv
