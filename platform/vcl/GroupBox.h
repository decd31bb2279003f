// The group box: a frame around a group of controls with its caption in the
// frame's top line, painted by the control. Its aligned children stay below
// the caption band (the height of "0" in its font) and inside the frame,
// whether the caption is empty or not: a descendant that shows no band gives
// it back in its own AdjustClientRect. GUI thread only.
#pragma once

#include "platform/vcl/Controls.h"

namespace orv {

class TCustomGroupBox : public TCustomControl {
public:
  explicit TCustomGroupBox(TComponent* AOwner);

  // Its "&" letter is drawn underlined.
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);

protected:
  void Paint() override;
  // The padding, then the caption band at the top and the frame's two
  // pixels on every side.
  void AdjustClientRect(TRect& ARect) override;
  // After the caption changed: a repaint, and the children placed again
  // (a descendant's band may depend on the caption).
  virtual void TexteModifie();
  // The band follows the font.
  void FontChanged() override;

private:
  String FCaption;
};

class TGroupBox : public TCustomGroupBox {
public:
  using TCustomGroupBox::TCustomGroupBox;
};

}  // namespace orv
