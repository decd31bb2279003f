// The window a hint shows in: a top-level tool-tip window without frame that
// never takes the activation, sized by CalcHintRect and painted by Paint,
// both of which descendants may change.
#pragma once

#include "platform/vcl/Controls.h"

namespace orv {

class THintWindow : public TCustomControl {
public:
  explicit THintWindow(TComponent* AOwner);

  // Shows AText in ARect (screen coordinates); ActivateHintData also hands
  // AData to the window.
  void ActivateHint(const TRect& ARect, StringView AText);
  virtual void ActivateHintData(const TRect& ARect, StringView AText, void* AData);
  // The room the text takes, lines broken at AMaxWidth pixels, margins
  // included; its top left corner at (0, 0).
  virtual TRect CalcHintRect(int AMaxWidth, StringView AHint, void* AData);
  // Whether the hint should go (the cursor left the control, a key was
  // pressed); true in the base.
  virtual bool ShouldHideHint() { return true; }
  void ReleaseHandle() { SetVisible(false); }
  const String& Caption() const { return FTexte; }

protected:
  void Paint() override;
  bool EstFenetre() const override { return true; }

private:
  String FTexte;
};

// The hint of AInfo shown through the application (OnShowHint, the hint
// window's class, CalcHintRect) with its top left corner at APoint on the
// screen moved by the cursor's size; nothing when refused. AInfo is taken as
// its control's HintShow left it (its colour included). The hint goes after
// AInfo.HideTimeout (none when 0 or less), when the cursor leaves its control
// or when a key or a mouse button is pressed, as its window's ShouldHideHint
// agrees.
void AfficherHintApplication(THintInfo AInfo, TPoint APoint);
// Hides the hint shown by AfficherHintApplication, if any.
void MasquerHintApplication();
// Hides the hint of AControle, if it shows one: without asking the window
// when the control goes (ADemander false), else as its ShouldHideHint says.
void MasquerHintDe(const TControl& AControle, bool ADemander);
// A key or a mouse button was pressed somewhere: the hint goes as its
// window's ShouldHideHint says.
void MasquerHintSurSaisie();
// The window of the hint shown, nullptr without one; the control it belongs
// to (nullptr when none was given).
THintWindow* HintWindowCourante();
const TControl* ControleHintCourant();

}  // namespace orv
