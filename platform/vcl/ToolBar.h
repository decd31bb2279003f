// The tool bar: a strip of buttons side by side, each with a caption, a
// pressed (Down) and an enabled state, a click and, for a menu title, a
// drop-down menu shown under it. The tool bar draws its buttons itself; a
// descendant that answers IsCustomDrawn draws the bar (CustomDraw) and each
// button (CustomDrawButton) in its place. The console's main window draws
// its menu tool bar in its colour set this way. GUI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/vcl/Controls.h"

namespace orv {

class TPopupMenu;
class TToolBar;

// When a custom drawing is asked: before or after the paint or the erasing.
enum TCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

// What a button shows: pressed by the mouse (cdsSelected), disabled, down
// (cdsChecked), under the mouse (cdsHot).
enum TCustomDrawStateFlag : uint8_t { cdsSelected, cdsDisabled, cdsChecked, cdsHot };

// A set of TCustomDrawStateFlag.
class TCustomDrawState {
public:
  constexpr TCustomDrawState() = default;
  constexpr TCustomDrawState(std::initializer_list<TCustomDrawStateFlag> AFlags) {
    for (TCustomDrawStateFlag f : AFlags) Inclure(f);
  }
  constexpr bool Contient(TCustomDrawStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  constexpr void Inclure(TCustomDrawStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits | (1u << AFlag)); }
  friend constexpr bool operator==(TCustomDrawState, TCustomDrawState) = default;

private:
  uint8_t FBits = 0;
};

// How the tool bar's own drawing of a button goes on after a custom drawing
// that left it to the tool bar: tbNoOffset keeps a pressed button's caption
// in place instead of moving it one pixel down and right.
enum TTBCustomDrawFlag : uint8_t { tbNoOffset };

// A set of TTBCustomDrawFlag.
class TTBCustomDrawFlags {
public:
  constexpr TTBCustomDrawFlags() = default;
  constexpr TTBCustomDrawFlags(std::initializer_list<TTBCustomDrawFlag> AFlags) {
    for (TTBCustomDrawFlag f : AFlags) FBits = static_cast<uint8_t>(FBits | (1u << f));
  }
  constexpr bool Contient(TTBCustomDrawFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  friend constexpr bool operator==(TTBCustomDrawFlags, TTBCustomDrawFlags) = default;

private:
  uint8_t FBits = 0;
};

// A button of a tool bar, placed by it in the order the buttons came. It
// paints nothing itself: the tool bar draws it.
class TToolButton : public TGraphicControl {
public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  TToolBar* ToolBar() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  // Drawn pressed while true.
  bool Down() const { return FDown; }
  void SetDown(bool AValue);
  // Shown under the button when it is pressed, instead of a click; borrowed
  // (nullptr: none): the menu outlives the button or is taken back first.
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* AMenu) { FDropdownMenu = AMenu; }
  // Raises OnClick.
  void Click() override;

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void EnabledChanged() override;

private:
  friend class TToolBar;
  void Redessiner();

  String FCaption;
  bool FDown = false;
  TPopupMenu* FDropdownMenu = nullptr;
  // Pressed with the left button, and the mouse still over it.
  bool FEnfonce = false;
  bool FEnfonceDessus = false;
};

class TToolBar : public TCustomControl {
public:
  // Aligned to the top, 150 x 29; buttons of 23 x 22; flat; transparent;
  // in the screen's menu font.
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int ButtonCount() const;
  // Raises EListError out of range.
  TToolButton* Buttons(int AIndex) const;
  // Each button as wide as the widest caption when true (false by default).
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool AValue);
  // Flat buttons show their edges only under the mouse or pressed.
  bool Flat() const { return FFlat; }
  void SetFlat(bool AValue);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int AValue);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int AValue);
  // The parent's background shows behind the buttons; else the bar's colour.
  bool Transparent() const { return ParentBackground(); }
  void SetTransparent(bool AValue);

protected:
  // Whether the bar and its buttons are drawn by CustomDraw and
  // CustomDrawButton; false here.
  virtual bool IsCustomDrawn();
  // The bar's drawing in ARect at that stage; true when done, so that the
  // tool bar draws nothing of its own. Nothing here (false).
  virtual bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage);
  // A button's drawing in its state; true when done. AFlags tells the tool
  // bar's own drawing how to go on otherwise. Nothing here (false).
  virtual bool CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags);
  void Paint() override;
  // The buttons side by side from the left, then the other children as usual.
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void FontChanged() override;

private:
  friend class TToolButton;
  TCustomDrawState EtatBouton(const TToolButton& AButton) const;
  void DessinerBouton(TToolButton& AButton);
  int LargeurBoutons();

  bool FShowCaptions = false;
  bool FFlat = true;
  int FButtonHeight = 22;
  int FButtonWidth = 23;
  TToolButton* FChaud = nullptr;
};

}  // namespace orv
