/*
 * Keeps the control's picture in an off-screen bitmap that Paint copies to the window. Requests to
 * redraw set FSale; the next Paint then goes through RedessinerBuffer, which prepares the canvas,
 * has the descendant draw its content and lets the hosted controls draw on top. FPret, the update
 * count and the resize timer decide when a request may reach the screen. The shape operations draw
 * on whichever canvas GetCanvasDessin picks, through a GDI+ object or with plain canvas calls.
 * Mouse events are matched to a hosted control by position and passed on by index.
 */
#include "ui/drawing/KBDoubleBufferedCtrl.h"

#include <algorithm>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {
// The largest side a buffer may have: a bigger request is an error upstream
// that must not turn into a huge allocation.
constexpr int kCoteMaxBuffer = 65535;
constexpr unsigned kDelaiRedimensionnementMs = 100;
}  // namespace

TKBDoubleBufferedCtrl::TKBDoubleBufferedCtrl(TComponent* AOwner)
    : TCustomControl(AOwner), FBuffer(std::make_unique<TBitmap>()), FDpi(DPICourant()) {
  FBuffer->SetPixelFormat(pf32bit);
  FCharSize = GetCanvasDessin().TextExtent(u"0");
}

TKBDoubleBufferedCtrl::~TKBDoubleBufferedCtrl() = default;

TCanvas& TKBDoubleBufferedCtrl::GetCanvasDessin() {
  if (FCanvasImpression) return *FCanvasImpression;
  if (FCanvasExplicite) return *FCanvasExplicite;
  return FBuffer->Canvas();
}

void TKBDoubleBufferedCtrl::SetModeImpression(TCanvas* ACanvas) {
  FCanvasImpression = ACanvas;
  // The kept graphics object was made for the previous canvas, so it must go whenever the canvas
  // changes.
  FGraphicsHorsReconstruction.reset();
}

void TKBDoubleBufferedCtrl::SetCanvasDessin(TCanvas* ACanvas) {
  FCanvasExplicite = ACanvas;
  FGraphicsHorsReconstruction.reset();
}

bool TKBDoubleBufferedCtrl::EstDessinMetafile() { return GetCanvasDessin().EstMetafile(); }

bool TKBDoubleBufferedCtrl::EstDessinAntiAlias() {
  return !RestrictionsApiWindows().SansGDIPlus && !EstDessinMetafile();
}

// The stray graphics object goes first because it may be bound to the buffer's canvas, which is
// about to be resized. The bitmap is at least 1 x 1 while FBufferRect keeps the requested size: a
// width of 0 gives a bitmap 1 wide and an empty rectangle.
void TKBDoubleBufferedCtrl::RedessinerBuffer(int AW, int AH) {
  FGraphicsHorsReconstruction.reset();
  AW = std::clamp(AW, 0, kCoteMaxBuffer);
  AH = std::clamp(AH, 0, kCoteMaxBuffer);
  // The bitmap itself stays within what the platform's bitmaps allow per
  // side; what lies beyond is not drawn.
  if (!EstDessinMetafile()) FBuffer->SetSize(std::clamp(AW, 1, int{kCoteBmpMax}), std::clamp(AH, 1, int{kCoteBmpMax}));
  FBufferRect = Rect(0, 0, AW, AH);
  // Cleared before the drawing, not after: an Invalidate made while the content draws sets it
  // again and the next paint rebuilds.
  FSale = false;
  TCanvas& canvas = GetCanvasDessin();
  canvas.SetFont(Font());
  canvas.Brush().SetColor(Color());
  canvas.FillRect(FBufferRect);
  if (FHeberges) {
    // While printing the controls are placed on the page, not on the screen.
    const bool surEcran = !EstDessinMetafileOuImpression() && Parent() != nullptr;
    // Without a parent there is no screen position to ask for, so the origin stays (0, 0).
    FHeberges->PreparerDessin(surEcran ? ClientToScreen(TPoint{}) : TPoint{});
  }
  // Measured only once the control's font is on the canvas; the hosted controls receive this size
  // below.
  FCharSize = canvas.TextExtent(u"0");
  if (EstDessinAntiAlias()) FGraphics = CreerGraphicsGdiPlus(canvas);
  // Releases the graphics object on every way out, including an exception from the content. It
  // therefore still exists while the hosted controls draw and OnRecreateBuffer runs.
  struct Fin {
    std::unique_ptr<TGPGraphics>& Graphics;
    ~Fin() { Graphics.reset(); }
  } fin{FGraphics};
  DessinerContenu();
  if (FHeberges && !EstDessinMetafileOuImpression()) FHeberges->DessinerVisibles(canvas, FCharSize);
  if (OnRecreateBuffer) OnRecreateBuffer(*this);
}

// Reads the buffer's own canvas rather than GetCanvasDessin(), which may be a printer's or an
// explicit one.
void TKBDoubleBufferedCtrl::AfficherBuffer() { Canvas().CopyRect(FBufferRect, FBuffer->Canvas(), FBufferRect); }

void TKBDoubleBufferedCtrl::Paint() {
  if (!FPremierDessinFait) {
    const bool redimensionnement = FMinuterieTaille && FMinuterieTaille->Enabled();
    if (!redimensionnement) FPret = true;
    // Set before the handlers run, so a paint they cause does not go through the first-paint steps
    // again.
    FPremierDessinFait = true;
    if (OnEndUpdate) OnEndUpdate(*this);
    SignalerDessin(true);
  }
  // While sizes change, the old buffer is shown: the rebuild waits for the
  // last change.
  const bool redimensionnement = FMinuterieTaille && FMinuterieTaille->Enabled();
  const bool tailleChangee = FBufferRect.Width() != ClientWidth() || FBufferRect.Height() != ClientHeight();
  // A marked buffer is rebuilt even while the resize timer runs; only a mere difference in size
  // waits for it.
  if (FSale || (tailleChangee && !redimensionnement)) RedessinerBuffer(ClientWidth(), ClientHeight());
  AfficherBuffer();
}

// The mark is set even when the paint request is held back, so the change is not lost: whichever
// paint comes next rebuilds.
void TKBDoubleBufferedCtrl::Invalidate() {
  FSale = true;
  if (FPret && !EnMiseAJour()) TCustomControl::Invalidate();
}

void TKBDoubleBufferedCtrl::Repaint() {
  if (!FPret || EnMiseAJour()) return;
  FSale = true;
  TCustomControl::Repaint();
}

// Leaves FSale alone, so Paint only copies the buffer unless it was already marked or the size has
// changed.
void TKBDoubleBufferedCtrl::MontrerBuffer() {
  if (FPret && !EnMiseAJour()) TCustomControl::Repaint();
}

void TKBDoubleBufferedCtrl::Redessiner() {
  SignalerDessin(false);
  FSale = true;
  Invalidate();
}

void TKBDoubleBufferedCtrl::ReinitialiserZoneDessin() {
  FBufferRect = Rect(0, 0, Width(), Height());
  GetCanvasDessin().SetFont(Font());
}

// Brackets nest: after two BeginUpdate calls the first EndUpdate only brings the count to 1, and
// the second reaches 0 and repaints. The count is already 0 when OnEndUpdate runs, so a repaint
// asked for by the handler is not held back. A call without a matching BeginUpdate is ignored.
void TKBDoubleBufferedCtrl::EndUpdate() {
  if (FMiseAJour == 0) return;
  if (--FMiseAJour > 0) return;
  if (OnEndUpdate) OnEndUpdate(*this);
  Repaint();
}

// Changes at 0, 40 and 80 ms give a single tick at about 180 ms. Until then Paint sees the timer
// enabled and keeps copying the old buffer.
void TKBDoubleBufferedCtrl::Resize() {
  TCustomControl::Resize();
  // Before the first paint there is no buffer to keep: that paint builds it.
  if (!FPremierDessinFait) return;
  if (!FMinuterieTaille) {
    // Owned by the control: it dies with it, so its tick never meets a
    // destroyed control.
    FMinuterieTaille = new TTimer(this);
    FMinuterieTaille->SetEnabled(false);
    FMinuterieTaille->SetInterval(kDelaiRedimensionnementMs);
    FMinuterieTaille->OnTimer = [this](TComponent&) { FinRedimensionnement(); };
  }
  // Each change starts the count again: one rebuild after the last.
  FMinuterieTaille->SetEnabled(false);
  FMinuterieTaille->SetEnabled(true);
}

void TKBDoubleBufferedCtrl::FinRedimensionnement() {
  // Stops the timer first: the tick must happen once, and Paint takes an enabled timer to mean
  // that sizes are still changing.
  FMinuterieTaille->SetEnabled(false);
  if (!FPremierDessinFait) return;
  FPret = true;
  Redessiner();
  // Shown now rather than at the toolkit's next paint: the old buffer has
  // been on screen long enough.
  Repaint();
}

void TKBDoubleBufferedCtrl::VisibleChanged() {
  TCustomControl::VisibleChanged();
  // A control that has just been shown should not wait for the delay: with the timer off, its next
  // paint rebuilds at once if the size differs.
  if (Visible() && FMinuterieTaille) FMinuterieTaille->SetEnabled(false);
}

int TKBDoubleBufferedCtrl::ValeurAuDPI(int AValeur) const { return EchelleDPI(AValeur, FDpi); }

void TKBDoubleBufferedCtrl::ChangeScale(int AM, int AD) {
  TCustomControl::ChangeScale(AM, AD);
  // Follows the scaling ratio: 96 scaled by 144/96 becomes 144. A zero divisor leaves the
  // resolution as it was.
  if (AD != 0) FDpi = MulDiv(FDpi, AM, AD);
}

// A dashed or dotted pen wider than 1 is drawn 1 wide, for the time of one
// operation.
struct TKBDoubleBufferedCtrl::PlumeTracee {
  explicit PlumeTracee(TCanvas& ACanvas) : Plume(ACanvas.Pen()), Largeur(Plume.Width()) {
    // GDI draws an ordinary dashed or dotted pen wider than 1 as a solid line; at width 1 the
    // pattern shows.
    if (Plume.Style() != psSolid && Plume.Style() != psClear && Plume.Style() != psInsideFrame && Largeur > 1)
      Plume.SetWidth(1);
  }
  ~PlumeTracee() {
    if (Plume.Width() != Largeur) Plume.SetWidth(Largeur);
  }
  PlumeTracee(const PlumeTracee&) = delete;
  PlumeTracee& operator=(const PlumeTracee&) = delete;
  // Must stay declared before Largeur, which is initialised from it.
  TPen& Plume;
  int Largeur;
};

// Changes the style only, and a clear brush stays clear so that an unfilled shape is not filled.
// Opacity wins over the hatch. With opacity 0, hatch 4 gives bsCross, while 53 lies past the six
// entries and gives bsSolid.
void TKBDoubleBufferedCtrl::PreparerBrosse(uint8_t AOpacite, uint8_t AHachure) {
  TBrush& brosse = GetCanvasDessin().Brush();
  if (brosse.Style() == bsClear) return;
  if (AOpacite != 0) {
    brosse.SetStyle(bsFDiagonal);
    return;
  }
  // The hatch styles of the graphics object, in their order.
  static constexpr TBrushStyle kHachures[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  brosse.SetStyle(AHachure < std::size(kHachures) ? kHachures[AHachure] : bsSolid);
}

// Outside a rebuild each call makes a new object and destroys the previous one, so a caller
// needing it twice must keep the reference from a single call.
TGPGraphics& TKBDoubleBufferedCtrl::GraphicsLisse() {
  if (FGraphics) return *FGraphics;
  FGraphicsHorsReconstruction = CreerGraphicsGdiPlus(GetCanvasDessin());
  return *FGraphicsHorsReconstruction;
}

void TKBDoubleBufferedCtrl::DeplacerVers(int AX, int AY) {
  FPosition = TPoint{AX, AY};
  GetCanvasDessin().MoveTo(AX, AY);
}

// FPosition is the start of the line in both forms, and the canvas position is kept in step with
// it. DeplacerVers(10, 10), then TracerVers(50, 10) and TracerVers(50, 40), draws two joined
// segments.
void TKBDoubleBufferedCtrl::TracerVers(int AX, int AY) {
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    DessinerLigne(GraphicsLisse(), canvas, FPosition, TPoint{AX, AY});
    canvas.MoveTo(AX, AY);
  } else {
    canvas.MoveTo(FPosition.X, FPosition.Y);
    canvas.LineTo(AX, AY);
  }
  FPosition = TPoint{AX, AY};
}

void TKBDoubleBufferedCtrl::DessinerEllipse(const TRect& ARect, uint8_t AOpacite, uint8_t AHachure) {
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    TGPGraphics& g = GraphicsLisse();
    RemplirEllipse(g, canvas, ARect, AOpacite, AHachure);
    // The qualifier is needed: the member of the same name would hide the free function.
    if (canvas.Pen().Style() != psClear) orv::DessinerEllipse(g, canvas, ARect);
    return;
  }
  // Read before PreparerBrosse changes it, to know afterwards whether the brush was clear and must
  // stay so.
  const TBrushStyle style = canvas.Brush().Style();
  PreparerBrosse(AOpacite, AHachure);
  canvas.Ellipse(ARect);
  if (style != bsClear) canvas.Brush().SetStyle(bsSolid);
}

void TKBDoubleBufferedCtrl::DessinerPolygone(std::span<const TPoint> APoints, uint8_t AOpacite, uint8_t AHachure) {
  // An empty span has no first point to read; the one remembered earlier is kept.
  if (APoints.empty()) return;
  FPremierPointPolygone = APoints.front();
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    RemplirPolygone(GraphicsLisse(), canvas, APoints, AOpacite, AHachure);
    return;
  }
  const TBrushStyle style = canvas.Brush().Style();
  PreparerBrosse(AOpacite, AHachure);
  canvas.Polygon(APoints);
  if (style != bsClear) canvas.Brush().SetStyle(bsSolid);
}

void TKBDoubleBufferedCtrl::DessinerCadre(const TRect& ARect, uint8_t AOpacite, uint8_t AHachure) {
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    DessinerRectangle(GraphicsLisse(), canvas, ARect, AOpacite, AHachure);
    return;
  }
  const TBrushStyle style = canvas.Brush().Style();
  PreparerBrosse(AOpacite, AHachure);
  canvas.Rectangle(ARect);
  if (style != bsClear) canvas.Brush().SetStyle(bsSolid);
}

// The points and the angles describe the same slice twice, and each form reads only its own pair.
// A caller must keep them in agreement, or the slice changes with the anti-aliasing setting.
void TKBDoubleBufferedCtrl::DessinerCamembert(const TRect& ARect, TPoint AP1, TPoint AP2, float AAngleDepart,
                                              float AAngleBalayage, uint8_t AOpacite, uint8_t AHachure) {
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    TGPGraphics& g = GraphicsLisse();
    RemplirSecteur(g, canvas, ARect, AAngleDepart, AAngleBalayage, AOpacite, AHachure);
    if (canvas.Pen().Style() != psClear) orv::DessinerSecteur(g, canvas, ARect, AAngleDepart, AAngleBalayage);
    return;
  }
  const TBrushStyle style = canvas.Brush().Style();
  PreparerBrosse(AOpacite, AHachure);
  canvas.Pie(ARect, AP1, AP2);
  if (style != bsClear) canvas.Brush().SetStyle(bsSolid);
}

void TKBDoubleBufferedCtrl::DessinerArc(const TRect& ARect, TPoint AP1, TPoint AP2, float AAngleDepart,
                                        float AAngleBalayage) {
  TCanvas& canvas = GetCanvasDessin();
  PlumeTracee plume(canvas);
  if (EstDessinAntiAlias()) {
    if (canvas.Pen().Style() != psClear) orv::DessinerArc(GraphicsLisse(), canvas, ARect, AAngleDepart, AAngleBalayage);
  } else {
    canvas.Arc(ARect, AP1, AP2);
  }
}

int TKBDoubleBufferedCtrl::ControleEn(int AX, int AY, bool AInclureInactifs) const {
  return FHeberges ? FHeberges->ControleEn(AX, AY, AInclureInactifs) : -1;
}

// Must wrap each call whose exception should not leave the mouse handler; the exception is passed
// on as a pointer and not raised again here.
void TKBDoubleBufferedCtrl::Garder(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (...) {
    if (OnErreurControle)
      OnErreurControle(std::current_exception());
    else
      SignalerErreurInterne(u"Erreur d'un contrôle dessiné");
  }
}

void TKBDoubleBufferedCtrl::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TCustomControl::MouseDown(AButton, AShift, AX, AY);
  if (!FHeberges) return;
  // Refreshed for any button, since the window may have moved since the last rebuild gave the
  // origin.
  FHeberges->DefinirOrigine(ClientToScreen(TPoint{}));
  if (AButton != mbLeft) return;
  const int i = FHeberges->ControleEn(AX, AY, false);
  if (i >= 0) Garder([&] { FHeberges->MouseDown(i, AShift, AX, AY); });
}

void TKBDoubleBufferedCtrl::MouseMove(TShiftState AShift, int AX, int AY) {
  TCustomControl::MouseMove(AShift, AX, AY);
  if (!FHeberges) return;
  const int i = FHeberges->ControleEn(AX, AY, false);
  // Still over the same control, or still over none (-1 both times): the hot look is already right
  // and is not redrawn.
  if (i == FSurvole) {
    if (i >= 0) Garder([&] { FHeberges->MouseMove(i, AShift, AX, AY); });
    return;
  }
  // Another control under the pointer: the old hot look goes, the new one
  // is drawn over the painting.
  FSurvole = i;
  EffacerSurcouche();
  if (i < 0) return;
  Garder([&] {
    FHeberges->MouseMove(i, AShift, AX, AY);
    CanvasFenetre();  // sized to the client before the control draws on it
    FHeberges->DessinerSurvol(i, FCharSize);
  });
  // Outside Garder, so the window is presented even when the control's handler raised.
  PresenterFenetre();
}

void TKBDoubleBufferedCtrl::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TCustomControl::MouseUp(AButton, AShift, AX, AY);
  if (!FHeberges || AButton != mbLeft) return;
  const int i = FHeberges->ControleEn(AX, AY, false);
  if (i >= 0) Garder([&] { FHeberges->Click(i); });
}

int TKBDoubleBufferedCtrl::HintShow(THintInfo& AHintInfo) {
  const int r = TCustomControl::HintShow(AHintInfo);
  if (FHeberges && FHeberges->Nombre() > 0) {
    const int i = FHeberges->ControleEn(AHintInfo.CursorPos.X, AHintInfo.CursorPos.Y, false);
    // Between two controls the text is emptied, replacing whatever the inherited handler had set.
    // Without hosted controls the inherited hint stands.
    AHintInfo.HintStr = i >= 0 ? FHeberges->Hint(i, AHintInfo.CursorPos.X, AHintInfo.CursorPos.Y) : String();
    AHintInfo.ReshowTimeout = 200;
  }
  return r;
}

}  // namespace orv
