// The frames the administration screens are made of (every tab of a server,
// most settings pages): a frame in the theme's colours and font, with an
// optional caption drawn in its client area and a notification once a burst
// of resizes is over. Its scroll bars show exactly when its outer size is
// below their range. TKBSkinFrame adds the skin and the lifecycle events.
// GUI thread only.
#pragma once

#include <memory>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "ui/drawing/DessinCanvas.h"

namespace orv {

class TTimer;

class TKBCustomFrame : public TCustomFrame {
public:
  // No parent background nor colour: the theme's background; the standard
  // font; the caption centred both ways in the default format.
  explicit TKBCustomFrame(TComponent* AOwner);
  ~TKBCustomFrame() override;

  const String& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(StringView AValue);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat AValue);
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(TAlignment AValue);
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(TVerticalAlignment AValue);
  // Where the caption was last drawn; empty when none was.
  const TRect& ShowCaptionRect() const { return FShowCaptionRect; }

  // The frame's own canvas: the surface during a paint.
  TCanvas& Canvas() { return CanvasControle(); }

  // After each burst of resizes, once it is over (or when the frame is
  // shown with one pending).
  TNotifyEvent OnPostResize;

protected:
  // OnPostResize, then a repaint when a caption is shown.
  virtual void DoPostResize();
  // Draws ShowCaption over the client area in the frame's colour; keeps
  // where it went.
  virtual void PeindreCaption();

  void PeindreFenetre() override;
  void Resize() override;
  void VisibleChanged() override;
  void AdjustClientRect(TRect& ARect) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void ChangeScale(int AM, int AD) override;

private:
  void FinRedimensionnement();
  void MettreAJourBarresDefilement();

  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  String FShowCaption;
  TRect FShowCaptionRect;
  // Timer 1: the end of a burst of resizes.
  std::unique_ptr<TTimer> FTimerPostResize;
  bool FMiseAJourBarres = false;
};

class TKBFrame : public TKBCustomFrame {
public:
  using TKBCustomFrame::TKBCustomFrame;
};

}  // namespace orv
