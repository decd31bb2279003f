// The drawing zone: a light control whose whole content is drawn by code into an off-screen bitmap
// and copied to the screen, so that uncovering or scrolling it only copies the picture; the content
// is drawn again only when it is invalidated or stale. The HTML viewer draws its document in one,
// the pictogram image control is one, owners draw in a TKBDrawingZone through OnCustomDraw.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// What a drawing is for: the zone itself sets dcDrag (while it draws its drag image) and dcRollOver
// (while the mouse is over it, when it tracks the mouse).
ORV_ENUMERATION(TDrawContext, uint8_t, dcSelected, dcDrag, dcPrint, dcRollOver);
using TDrawContexts = KbSet<TDrawContext, dcSelected, dcRollOver>;

// The sizes a buffer may take, on each side.
inline constexpr int kTailleTamponMax = 65535;

class TKBCustomDrawingZone : public TGraphicControl {
public:
  // Asked for the hint at (X, Y), in the zone's coordinates; may change the text.
  using THintEvent = std::function<void(TComponent& ASender, int AX, int AY, String& AHint)>;

  explicit TKBCustomDrawingZone(TComponent* AOwner);
  ~TKBCustomDrawingZone() override;

  bool Buffered() const { return FBuffered; }
  void SetBuffered(bool AValue);
  // Puts the bitmap on the screen as it is, without drawing the content again: what was drawn on
  // the screen surface goes.
  void CopierTampon();
  // The screen surface, on which decorations are drawn over the picture (a selection, a hovered
  // link, a passing label): what is drawn there shows until the picture is put back (CopierTampon),
  // drawn again or resized. Its first use after that starts from the picture as it is. Asking for
  // it outside a paint asks for one. Unbuffered, the control's own canvas.
  TCanvas& CanvasEcran();
  bool EcranUtilise() const { return FEcranUtilise; }
  // Where the content is drawn: the bitmap when buffered, else the control's canvas.
  TCanvas& CanvasDessin();
  int LargeurTampon() const;
  int HauteurTampon() const;
  // The bitmap's size, each side within 0..65535 and the platform's largest bitmap side: grown
  // keeping its pixels (the new strips in the drawing canvas's brush colour), or set; when not
  // buffered the control takes the size. A bitmap that cannot be made raises EOutOfResources and
  // leaves the old one, and the canvas's pen and brush, as they were.
  void AjusterTampon(int ALargeur, int AHauteur);

  bool ContenuValide() const { return FContenuValide; }
  TDrawContexts DrawContexts() const { return FDrawContexts; }
  bool SuiviSurvol() const { return FSuiviSurvol; }
  void SetSuiviSurvol(bool AValue) { FSuiviSurvol = AValue; }
  void SetOnHint(THintEvent AEvent) { FOnHint = std::move(AEvent); }
  TBitmap& Tampon() { return *FBitmap; }

  // Draws the bitmap again at once (unless loading, reading, destroying or hidden), then asks for
  // a repaint, which only copies it.
  void Invalidate() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The picture of the zone for dragging it: drawn once for the drag, then drawn back.
  TDragImageList* GetDragImages() override;

protected:
  void Paint() override;
  virtual void DessinerFond();
  virtual void DessinerDansTampon();
  virtual void EntreeSouris();
  virtual void SortieSouris();

  void VisibleChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void MouseEnter() override;
  void MouseLeave() override;
  int HintShow(THintInfo& AHintInfo) override;

private:
  void AgrandirTampon(int ADx, int ADy);

  std::unique_ptr<TPen> FPenSauve;
  std::unique_ptr<TBrush> FBrushSauve;
  std::unique_ptr<TBitmap> FBitmap;
  // What the screen shows while decorations are drawn over the picture.
  std::unique_ptr<TBitmap> FEcran;
  bool FEcranUtilise = false;
  bool FBuffered = true;
  THintEvent FOnHint;
  bool FSuiviSurvol = false;
  bool FContenuValide = false;
  std::unique_ptr<TDragImageList> FDragImages;
  TDrawContexts FDrawContexts;
  bool FPeintUneFois = false;
};

class TKBDrawingZone : public TKBCustomDrawingZone {
public:
  using TKBCustomDrawEvent = std::function<void(TKBDrawingZone* ASender, TCanvas& ACnvs, TDrawContexts AContexts)>;

  using TKBCustomDrawingZone::TKBCustomDrawingZone;

  TKBCustomDrawEvent OnCustomDraw;

protected:
  void DessinerDansTampon() override;
};

}  // namespace orv
