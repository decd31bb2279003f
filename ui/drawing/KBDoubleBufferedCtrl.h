// The base of the controls that draw their whole client in a 32-bit buffer
// (the charts, the gauges, the grid's drawn controls): the buffer is rebuilt
// only when something changed, copied to the window at each paint, rebuilt
// once after a run of size changes, and never drawn while an update is
// bracketed. The smooth forms of the drawing operations go through the
// graphics object of the rebuild unless anti-aliasing is off (the whole
// program's switch) or a metafile is recorded. GUI thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/Graphics.h"

namespace orv {

class TTimer;

// The drawn controls a host holds (implemented above, by the controls
// themselves): the host asks them to get ready before it draws, to draw
// after, and hands them the mouse. Controls are told by their index.
class TControlesHeberges {
public:
  virtual ~TControlesHeberges() = default;
  virtual int Nombre() const = 0;
  // Before the host's content: AOrigine (the host's client origin on the
  // screen, (0, 0) while printing) taken, every control hidden.
  virtual void PreparerDessin(TPoint AOrigine) = 0;
  // After it: the visible controls drawn on ACanvas.
  virtual void DessinerVisibles(TCanvas& ACanvas, TSize ACharSize) = 0;
  // The host's client origin on the screen, before a press is handed on.
  virtual void DefinirOrigine(TPoint AOrigine) = 0;
  // The control at (AX, AY) in the host's client, -1 when none.
  virtual int ControleEn(int AX, int AY, bool AInclureInactifs) const = 0;
  virtual void MouseDown(int AIndex, TShiftState AShift, int AX, int AY) = 0;
  virtual void MouseMove(int AIndex, TShiftState AShift, int AX, int AY) = 0;
  // The hot look of a control under the pointer, on the host's window
  // canvas (the host presents it after).
  virtual void DessinerSurvol(int AIndex, TSize ACharSize) = 0;
  virtual void Click(int AIndex) = 0;
  virtual String Hint(int AIndex, int AX, int AY) const = 0;
};

class TKBDoubleBufferedCtrl : public TCustomControl {
public:
  explicit TKBDoubleBufferedCtrl(TComponent* AOwner);
  ~TKBDoubleBufferedCtrl() override;

  // The buffer and the rectangle it was last built for.
  TBitmap& Buffer() { return *FBuffer; }
  const TRect& BufferRect() const { return FBufferRect; }
  bool Sale() const { return FSale; }
  bool Pret() const { return FPret; }

  // The canvas the drawing goes to: the printing (or metafile) canvas while
  // printing, else the one set explicitly, else the buffer's.
  TCanvas& GetCanvasDessin();
  // While set (not null), the drawing goes to ACanvas, a printer's or a
  // metafile's; the caller keeps it alive.
  void SetModeImpression(TCanvas* ACanvas);
  void SetCanvasDessin(TCanvas* ACanvas);

  // Rebuilds the buffer for a AW x AH client (each clamped to 0..65535).
  void RedessinerBuffer(int AW, int AH);

  // Invalidate and Repaint do nothing until the control is ready (its first
  // paint, or AssurerPret) and while an update is bracketed. Both mark the
  // buffer; Repaint rebuilds and shows it at once.
  void Invalidate() override;
  void Repaint() override;
  // Shows the buffer as it is now, without rebuilding it: a hosted control
  // has just redrawn itself in it. Same conditions as Repaint.
  void MontrerBuffer();
  void BeginUpdate() { ++FMiseAJour; }
  // Never below 0; at 0: OnEndUpdate, then Repaint.
  void EndUpdate();
  bool EnMiseAJour() const { return FMiseAJour > 0; }
  void AssurerPret() { SetPret(true); }
  void SetPret(bool APret) { FPret = APret; }
  // Marks the buffer for a rebuild at the next paint.
  void InvaliderBuffer() { FSale = true; }
  // Tells the descendant (SignalerDessin(false)), marks the buffer and asks
  // for a paint.
  void Redessiner();
  // The drawing zone back to the control's size, the drawing canvas back to
  // the control's font (after a printing canvas changed them).
  void ReinitialiserZoneDessin();

  // A length at 96 DPI at the control's resolution.
  int ValeurAuDPI(int AValeur) const;
  bool EstDessinMetafile();
  bool EstDessinMetafileOuImpression() const { return FCanvasImpression != nullptr; }
  bool EstDessinAntiAlias();

  void ChangeScale(int AM, int AD) override;

  // The drawn controls hosted (borrowed; null: none).
  void SetControlesHeberges(TControlesHeberges* AControles) { FHeberges = AControles; }
  // The hosted control at (AX, AY), -1 when none.
  int ControleEn(int AX, int AY, bool AInclureInactifs) const;
  TSize CharSize() const { return FCharSize; }

  // The drawing operations on GetCanvasDessin(), smooth while
  // EstDessinAntiAlias(). AOpacite 0 is opaque; AHachure kHachurePleine
  // (53) fills solid, another value with that hatch in the pen colour. Drawn
  // plainly, a non-zero opacity fills with a forward-diagonal hatch, and the
  // brush is solid again after. A dashed or dotted pen wider than 1 draws
  // 1 wide.
  void DeplacerVers(int AX, int AY);
  void TracerVers(int AX, int AY);
  void DessinerEllipse(const TRect& ARect, uint8_t AOpacite, uint8_t AHachure);
  // Remembers the first point (PremierPointPolygone).
  void DessinerPolygone(std::span<const TPoint> APoints, uint8_t AOpacite, uint8_t AHachure);
  void DessinerCadre(const TRect& ARect, uint8_t AOpacite, uint8_t AHachure);
  // A slice of the ellipse in ARect: plainly from AP1 to AP2 in the canvas's
  // arc direction, smoothly from AAngleDepart over AAngleBalayage (degrees
  // clockwise from the x axis).
  void DessinerCamembert(const TRect& ARect, TPoint AP1, TPoint AP2, float AAngleDepart, float AAngleBalayage,
                         uint8_t AOpacite, uint8_t AHachure);
  // The outline of the same slice's arc.
  void DessinerArc(const TRect& ARect, TPoint AP1, TPoint AP2, float AAngleDepart, float AAngleBalayage);
  TPoint PremierPointPolygone() const { return FPremierPointPolygone; }

  TNotifyEvent OnEndUpdate;
  TNotifyEvent OnRecreateBuffer;
  // Receives what a hosted control's handler raised during a mouse event
  // (an exception must not cross the toolkit's dispatch); unassigned, it is
  // reported as an internal error.
  std::function<void(std::exception_ptr)> OnErreurControle;

protected:
  // Draws the whole client on GetCanvasDessin().
  virtual void DessinerContenu() = 0;
  // Shows the buffer on the paint's canvas.
  virtual void AfficherBuffer();
  // Once after the first paint (APremier), then at every Redessiner.
  virtual void SignalerDessin(bool /*APremier*/) {}
  void Paint() override;
  void Resize() override;
  void VisibleChanged() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  int HintShow(THintInfo& AHintInfo) override;

  // The graphics object of the current rebuild, null outside one or with
  // anti-aliasing off.
  TGPGraphics* Graphics() { return FGraphics.get(); }

private:
  void FinRedimensionnement();
  // Runs AAction, handing what it raises to OnErreurControle.
  void Garder(const std::function<void()>& AAction);
  // Puts the pen width back at its end.
  struct PlumeTracee;
  // The plain brush for AOpacite and AHachure.
  void PreparerBrosse(uint8_t AOpacite, uint8_t AHachure);
  TGPGraphics& GraphicsLisse();

  TControlesHeberges* FHeberges = nullptr;
  int FSurvole = -1;
  // The size of "0" on the drawing canvas, for the hosted controls.
  TSize FCharSize;
  TPoint FPosition;
  TPoint FPremierPointPolygone;
  std::unique_ptr<TGPGraphics> FGraphicsHorsReconstruction;

  std::unique_ptr<TBitmap> FBuffer;
  TRect FBufferRect;
  TCanvas* FCanvasImpression = nullptr;
  TCanvas* FCanvasExplicite = nullptr;
  std::unique_ptr<TGPGraphics> FGraphics;
  bool FSale = true;
  bool FPret = false;
  bool FPremierDessinFait = false;
  int FMiseAJour = 0;
  int FDpi;
  // One rebuild 100 ms after the last size change.
  TTimer* FMinuterieTaille = nullptr;
};

}  // namespace orv
