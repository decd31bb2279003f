// The image control: shows a picture at its top-left corner, centred,
// stretched over its area or fitted to it with its proportions kept, and
// hears the mouse as every control does. The colour picker draws its fields
// in the picture and follows the mouse over them. GUI thread only.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace orv {

inline constexpr char16_t RS_ImageSansBitmap[] = u"Seule une image qui contient un bitmap peut être modifiée";

class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* AOwner);

  // The picture shown. Reaching it for change repaints the image.
  TPicture& Picture();
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& APicture);
  // A canvas on the picture's bitmap (an empty picture first becomes a
  // bitmap of the image's size); drawing through it repaints the image.
  // Raises EInvalidOperation (RS_ImageSansBitmap) for a picture of another
  // kind, which drawing would have replaced.
  TCanvas& Canvas();

  // Over the whole area, proportions lost (unless Proportional).
  bool Stretch() const { return FStretch; }
  void SetStretch(bool AValue);
  // In the middle of the area rather than at its top-left corner.
  bool Center() const { return FCenter; }
  void SetCenter(bool AValue);
  // Shrunk (or, with Stretch, grown) to the area with its proportions kept.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool AValue);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

protected:
  void Paint() override;

private:
  void Modifie();

  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
};

}  // namespace orv
