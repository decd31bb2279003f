/*
 * Holds a picture and works out at each paint where it goes in the client area. Whatever may
 * change the look only invalidates; Paint then draws the current picture into DestRect.
 */
#include "platform/vcl/Image.h"

#include "platform/rtl/Exceptions.h"

namespace orv {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::Modifie() { Invalidate(); }

TPicture& TImage::Picture() {
  // The repaint comes from the loop, after the caller's change.
  Modifie();
  return FPicture;
}

void TImage::SetPicture(const TPicture& APicture) {
  FPicture.Assign(APicture);
  Modifie();
}

TCanvas& TImage::Canvas() {
  if (!FPicture.Graphic()) FPicture.Bitmap().SetSize(Width(), Height());
  if (!dynamic_cast<TBitmap*>(FPicture.Graphic())) throw EInvalidOperation(RS_ImageSansBitmap);
  Modifie();
  return FPicture.Bitmap().Canvas();
}

void TImage::SetStretch(bool AValue) {
  if (AValue == FStretch) return;
  FStretch = AValue;
  Modifie();
}

void TImage::SetCenter(bool AValue) {
  if (AValue == FCenter) return;
  FCenter = AValue;
  Modifie();
}

void TImage::SetProportional(bool AValue) {
  if (AValue == FProportional) return;
  FProportional = AValue;
  Modifie();
}

TRect TImage::DestRect() const {
  int w = FPicture.Width(), h = FPicture.Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // Without Stretch, Proportional only shrinks: a 50 x 40 picture in a 105 x 105 area keeps its
  // size.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      // The side that reaches the area first decides; the other follows the
      // picture's ratio, in whole pixels.
      const double rapport = static_cast<double>(w) / h;
      // A 200 x 100 picture in 100 x 40 first gets w = 100, h = 50; 50 exceeds 40, so h = 40 and w
      // = 80.
      if (w > h) {
        w = cw;
        h = static_cast<int>(cw / rapport);
        if (h > ch) h = ch, w = static_cast<int>(ch * rapport);
      } else {
        h = ch;
        w = static_cast<int>(ch * rapport);
        if (w > cw) w = cw, h = static_cast<int>(cw / rapport);
      }
    } else {
      w = cw, h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  if (FCenter) {
    // Negative for a picture larger than the area, which then overflows on both sides: w = 205 in
    // cw = 105 gives dx = -50.
    const int dx = (cw - w) / 2, dy = (ch - h) / 2;
    r = Rect(dx, dy, dx + w, dy + h);
  }
  return r;
}

void TImage::Paint() {
  const TGraphic* image = FPicture.Graphic();
  // The qualified call reaches the control's own surface; TImage::Canvas would give the picture's
  // bitmap and invalidate again.
  if (image && !image->Empty()) TGraphicControl::Canvas().StretchDraw(DestRect(), *image);
}

}  // namespace orv
