/*
 * Paints a control onto one of two canvases it is given and tracks the mouse press on it. A change
 * of caption, enabled state or press goes through Redraw, which fills the area, then reaches Paint
 * by way of DrawState and DrawOn. The states dcsHot and dcsDirect pick the canvas, so they have to
 * be settled before drawing starts. MouseDown, Click and MouseUp share FDown, which lasts for one
 * press. Optional callbacks supply the zoom and the font and may veto moving or drawing.
 */
#include "ui/controls/KBDrawControls.h"

#include <cmath>

#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {
// Right and bottom edges out, as for every rectangle of the screen.
bool DansRect(const TRect& AR, TPoint AP) {
  // Two rectangles side by side do not both claim a point: with Left 0 and Right 10, X 9 is inside
  // and 10 is not.
  return AP.X >= AR.Left && AP.X < AR.Right && AP.Y >= AR.Top && AP.Y < AR.Bottom;
}

// The hint of a control: its own, else its caption when the rectangle it
// was given cut it (wider than it: a caption exactly as wide as its
// rectangle, which the button's layout fits to the text, was shown whole).
String ChoisirHint(const String& AHint, const String& ACaption, TSize ATextExtent, const TRect& ATextRect) {
  if (!AHint.empty()) return AHint;
  // A text 80 wide in a rectangle of 60 gives the caption, 60 in 60 gives nothing.
  if (!ACaption.empty() && ATextExtent.cx > ATextRect.Width()) return ACaption;
  return String();
}
}  // namespace

// The order matters: BeforeDestruction runs FOnDestroy while the control is still whole,
// DoneControl follows, and the memory goes last. As the operator is noexcept, an exception out of
// DoneControl would end the process.
void TLibererControleDessine::operator()(TDrawControl* AControle) const noexcept {
  if (!AControle) return;
  try {
    AControle->BeforeDestruction();
  } catch (...) {
    // The owner is freeing it: a failing notice must not keep it alive.
    SignalerErreurInterne(u"Erreur à la destruction d'un contrôle dessiné");
  }
  AControle->DoneControl();
  delete AControle;
}

TDrawControl::TDrawControl(TWinControl* AHost, TCanvas* ACanvas, TCanvas* ACanvasDirect, bool ADirect, TCursor ACursor)
    : TObjetInterfacable(false), FCanvas(ACanvas), FCanvasDirect(ACanvasDirect), FHost(AHost), FCursor(ACursor) {
  if (ADirect) FEtats.Inclure(dcsDirect);
  MesurerZero();
  FColors = TCtrlColors::CreateOne(clNone, 0);
}

TDrawControl::~TDrawControl() = default;

void TDrawControl::MesurerZero() {
  if (TCanvas* canvas = FCanvas ? FCanvas : FCanvasDirect) FCharSize = canvas->TextExtent(u"0");
}

void TDrawControl::BeforeDestruction() {
  if (FOnDestroy) FOnDestroy(*this);
  TObjetInterfacable::BeforeDestruction();
}

// Reads the brush, not the pixels. When this gives clNone as client colour, PaintClient falls back
// on GetCouleurFond.
TColor TDrawControl::GetCanvasBackColor() {
  TCanvas* canvas = GetDrawingCanvas();
  if (!canvas || canvas->Brush().Style() == bsClear) return clNone;
  return canvas->Brush().Color();
}

void TDrawControl::PaintBackground() {
  TCanvas* canvas = GetDrawingCanvas();
  if (!canvas || FColors.FBackgroundColor == 0) return;
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(FColors.FBackgroundColor);
  canvas->FillRect(GetBoundsRect());
}

void TDrawControl::PaintClient() {
  TCanvas* canvas = GetDrawingCanvas();
  if (!canvas) return;
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(FColors.FClientColor == clNone ? GetCouleurFond() : FColors.FClientColor);
  canvas->FillRect(GetBoundsRect());
}

// A stored width of 0 means that none was set, so the default is worked out again at each call.
int TDrawControl::GetWidth() { return FWidth != 0 ? FWidth : GetDefaultWidth(); }

TRect TDrawControl::GetBoundsRect() {
  const TPoint p = GetPosition();
  return Rect(p.X, p.Y, p.X + GetWidth(), p.Y + GetHeight());
}

void TDrawControl::SetPosition(TPoint AP) {
  if (FOnPeutDeplacer && !FOnPeutDeplacer(*this)) return;
  FPosition = AP;
  // Without a fixed client colour the control takes the one the canvas brush holds at this moment.
  if (!FClientColorFixee) FColors.FClientColor = GetCanvasBackColor();
  // Only a control with no state set repaints here; a hot or direct one waits for its next draw.
  if (FEtats.EstVide()) Redraw();
}

void TDrawControl::SetCaption(StringView AValue) {
  if (FCaption == AValue) return;
  FCaption = String(AValue);
  MeasureText();
  Redraw();
}

void TDrawControl::SetEnabled(bool AValue) {
  FEnabled = AValue;
  Redraw();
}

void TDrawControl::SetVisible(bool AValue) {
  // Nothing is painted or erased here: what was drawn stays until something repaints the area.
  FEtats.Exclure(dcsHot);
  FVisible = AValue;
}

void TDrawControl::SetBoundsRect(const TRect& AR) {
  // Size comes before position, since SetPosition may redraw and needs the new size. If the move
  // is refused, the size has already been handed over.
  SetWidth(AR.Width());
  SetHeight(AR.Height());
  SetPosition(TPoint{AR.Left, AR.Top});
}

void TDrawControl::Redraw() {
  if (!GetVisible() || (FOnPeutDessiner && !FOnPeutDessiner(*this))) return;
  PaintClient();
  DrawState();
  if (FOnApresDessin) FOnApresDessin(*this);
}

void TDrawControl::MouseDown(TShiftState, int AX, int AY) {
  if (!GetEnabled()) {
    ResetMouseState();
    return;
  }
  FDown = true;
  FMouseDownPos = TPoint{AX, AY};
  Redraw();
}

void TDrawControl::MouseMove(TShiftState, int, int) { FEtats.Inclure(dcsHot); }

bool TDrawControl::MouseUp(TShiftState, int, int) {
  // Read before ResetMouseState clears it; the result tells whether the press began on this
  // control.
  const bool appui = FDown;
  if (appui) {
    ResetMouseState();
    Redraw();
  }
  return appui;
}

bool TDrawControl::HitTest(int& AX, int& AY) { return GetVisible() && DansRect(GetBoundsRect(), TPoint{AX, AY}); }

String TDrawControl::HintAt(int, int) {
  MeasureText();
  return ChoisirHint(FHint, FCaption, FTextExtent, FTextRect);
}

TCursor TDrawControl::CursorAt(int, int, TCursor ADefault) { return GetEnabled() ? GetCursor() : ADefault; }

void TDrawControl::Click() {
  // Needs the press still held, so Click has to come before MouseUp, which clears FDown.
  if (!GetEnabled() || !FDown) return;
  const FinAppui fin{*this};
  if (FOnClick) FOnClick(*this);
}

void TDrawControl::SetCanvases(TCanvas* ACanvas, TCanvas* ACanvasDirect) {
  FCanvas = ACanvas;
  FCanvasDirect = ACanvasDirect;
  MesurerZero();
}

void TDrawControl::SetColors(const TCtrlColors& AColors) {
  FColors = AColors;
  // Remembers whether a client colour was given; if not, SetPosition goes on taking it from the
  // brush.
  FClientColorFixee = AColors.FClientColor != clNone;
}

TCanvas* TDrawControl::GetDrawingCanvas() {
  return FEtats.Contient(dcsHot) || FEtats.Contient(dcsDirect) ? FCanvasDirect : FCanvas;
}

int TDrawControl::Zoom(int AN) {
  if (!FOnGetZoom) return AN;
  // Truncates toward zero: 15 at a zoom of 1.25 is 18.75 and gives 18.
  return static_cast<int>(std::trunc(FOnGetZoom(*this) * AN));
}

int TDrawControl::GetDefaultWidth() {
  if (FLargeurDefaut > 0) return Zoom(AdapterALaPolice(FLargeurDefaut));
  return GetPreferredWidth();
}

void TDrawControl::ApplyFontAndColors() {
  TCanvas* canvas = GetDrawingCanvas();
  if (!canvas) return;
  // The font is set up first because the colours below are laid over it.
  if (FOnAppliquerPolice)
    FOnAppliquerPolice(*this);
  else
    InitialiserPoliceStandard(&canvas->Font());
  if (FColors.FFontColor != clNone) canvas->Font().SetColor(FColors.FFontColor);
  if (FColors.FClientColor != clNone) {
    canvas->Brush().SetColor(FColors.FClientColor);
    if (FColors.FFontColor == clNone) canvas->Font().SetColor(ChoisirCouleurTexteContrastee(FColors.FClientColor));
  }
  if (FColors.FBorderColor != clNone) canvas->Pen().SetColor(FColors.FBorderColor);
  // The text is measured again only when the font size differs from the last one seen.
  if (canvas->Font().Size() != FTailleFonte) {
    FTailleFonte = canvas->Font().Size();
    MeasureText();
  }
}

void TDrawControl::DrawOn(bool AHot, TSize ACharSize) {
  FCharSize = ACharSize;
  if (!GetVisible()) return;
  if (AHot)
    FEtats.Inclure(dcsHot);
  else
    FEtats.Exclure(dcsHot);
  if (!GetDrawingCanvas()) return;
  // Emptied so that a Paint which places no text leaves no rectangle from an earlier pass for
  // HintAt.
  FTextRect = TRect{};
  PaintBackground();
  Paint();
}

void TDrawControl::DrawState() {
  if (GetVisible()) DrawOn(FEtats.Contient(dcsDirect), FCharSize);
}

void TDrawControl::ResetMouseState() {
  FDown = false;
  FMouseDownPos = TPoint{-1, -1};
  FEtats.Exclure(dcsHot);
}

bool TDrawControl::Contient(TPoint AP) { return GetVisible() && DansRect(GetBoundsRect(), AP); }

void TDrawControl::SetOnClick(TNotifyEventCmd AEvent) {
  // An empty event must not be wrapped: the lambda would make FOnClick test as set, and Click
  // would then call the empty event.
  if (!AEvent) {
    FOnClick = nullptr;
    return;
  }
  FOnClick = [e = std::move(AEvent)](TDrawControl& ASender) { e(ASender); };
}

void TDrawControl::SetSurDestruction(TNotifyEventCmd AEvent) {
  if (!AEvent) {
    FOnDestroy = nullptr;
    return;
  }
  FOnDestroy = [e = std::move(AEvent)](TDrawControl& ASender) { e(ASender); };
}

// Pairs with TerminerExecution, which clears FForcedDown. This pass is drawn hot, on
// FCanvasDirect; the closing one goes to FCanvas unless the control is direct.
void TDrawControl::DebuterExecution() {
  FForcedDown = true;
  DrawOn(true, FCharSize);
}

void TDrawControl::TerminerExecution() {
  FForcedDown = false;
  DrawOn(false, FCharSize);
}

TRect TDrawControl::GetRectEcran() {
  const TPoint p = PositionEcran();
  return Rect(p.X, p.Y, p.X + GetWidth(), p.Y + GetHeight());
}

TPoint TDrawControl::GetPointSousBouton() {
  const TPoint p = PositionEcran();
  // The bottom edge is outside the control, so this is the first row below it: top 20 and height
  // 24 give Y 44.
  return TPoint{p.X, p.Y + GetHeight()};
}

}  // namespace orv
