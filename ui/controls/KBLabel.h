// The console's text labels: a label that takes its font and colours from
// the theme through one setting, its look (LblStyle), rather than from the
// platform style: plain text, two link looks that underline (and fill) under
// the mouse with the click cursor, main information in bold, a dark opaque
// band and a warning in red. Its hint follows its caption until a hint is
// given explicitly, and shows only when the caption does not fit the label.
// Every screen of the users list writes its texts with it. GUI thread only.
#pragma once

#include <cstdint>
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/EvenementHint.h"

namespace orv {

enum TypeLblStyle : uint8_t { lDefault, lHyperText, lBaseConnaissance, LMainInformation, lDark, lWarning };

class TKBCustomLabel : public TCustomLabel {
public:
  // Transparent, own font, own hint showing, 20 wide, accelerators not
  // shown (a label's "&" is text), the plain look applied; the platform
  // style paints only the border.
  explicit TKBCustomLabel(TComponent* AOwner);

  TypeLblStyle LblStyle() const { return FLblStyle; }
  // Whether the hint still follows the caption (no hint given yet).
  bool HintSuitCaption() const { return FHintSuitCaption; }

  // Gives the label the font and colours of its look, hovered or not
  // (ASurvole). Nothing while it already runs: the font changes it makes
  // come back here.
  void AppliquerStyle(bool ASurvole);
  // The size follows the text again after the screen's resolution changed.
  void ChangeScale(int AM, int AD) override;

  TOnHint OnHint;

protected:
  static bool EstStyleLien(TypeLblStyle AStyle) { return AStyle == lHyperText || AStyle == lBaseConnaissance; }

  // For the link looks, the look is applied again in the place of the
  // platform's handling (a new font keeps the link colour and underline).
  void FontChanged() override;
  void MouseEnter() override;
  void MouseLeave() override;
  // An aligned label keeps the side its alignment gives it (a top-aligned
  // one the parent's width) and fits the other to its text.
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  // The hint takes the caption while it follows it.
  void TexteModifie() override;
  // The caption as hint shows only when the caption is cut; OnHint then
  // sees the hint.
  int HintShow(THintInfo& AHintInfo) override;

  TypeLblStyle FLblStyle = lDefault;
  bool FHintSuitCaption = true;

private:
  bool FApplicationEnCours = false;
};

class TKBLabel : public TKBCustomLabel {
public:
  using TKBCustomLabel::TKBCustomLabel;

  void SetLblStyle(TypeLblStyle AValue);
  // Keeps the hint and stops it following the caption, for good.
  void SetHint(StringView AValue);

  // Fits the label to its text for the width ALargeur (0: its own; with
  // AIgnorerAlignement its alignment is left aside meanwhile) and answers
  // its client rectangle. The new bounds stay; AutoSize and Align come back.
  void CalculerTailleAuto(TRect& ARect, int ALargeur, bool AIgnorerAlignement);
};

}  // namespace orv
