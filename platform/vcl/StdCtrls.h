// The standard controls: the platform's scroll bar (a range, a position and a
// page, changed together by SetParams, with OnChange after each change and
// OnScroll for each move the user makes, which the handler may change; the
// charts scroll their abscissae with it), the common base of buttons and
// check boxes with their caption's accelerator and the form's default and
// cancel roles, and the base of labels with the control their accelerator
// focuses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vcl/Controls.h"

namespace orv {

inline constexpr char16_t RS_BarreDefilementHorsLimites[] = u"Propriété de barre de défilement hors limites";

// The case a line of text turns what is typed into: as typed, upper or lower.
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
// What the user did: one line, one page, drag (scTrack while moving,
// scPosition when released), to the top or the bottom, and scEndScroll once
// the move is over.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

using TScrollEvent = std::function<void(TComponent& ASender, TScrollCode AScrollCode, int& AScrollPos)>;

class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return FKind; }
  // Swaps width and height when the kind changes.
  void SetKind(TScrollBarKind AKind);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  int PageSize() const { return FPageSize; }
  void SetMin(int AValue) { SetParams(FPosition, AValue, FMax); }
  void SetMax(int AValue) { SetParams(FPosition, FMin, AValue); }
  void SetPosition(int AValue) { SetParams(AValue, FMin, FMax); }
  // Raises EInvalidOperation for a page larger than the range.
  void SetPageSize(int AValue);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int AValue) { FSmallChange = AValue; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int AValue) { FLargeChange = AValue; }
  // Sets the three at once, the position brought into the range; raises
  // OnChange once when anything changed. Raises EInvalidOperation when AMax
  // is less than AMin.
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

protected:
  virtual void Change();
  virtual void Scroll(TScrollCode AScrollCode, int& AScrollPos);
  void StyleElementsChanged() override;
  void FontChanged() override;

private:
  struct Impl;
  void Actualiser();
  void Action(int AActionQt);
  void Relache();

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  std::unique_ptr<Impl> FImpl;
};

// The base of push buttons and check boxes: a caption whose "&" letter is
// the accelerator (Alt+letter in the form clicks the control), and the roles
// a form gives its buttons: Enter clicks the default button, Escape the
// cancel button, when the focused control does not keep the key. Stops the
// Tab key.
class TButtonControl : public TWinControl {
public:
  explicit TButtonControl(TComponent* AOwner);

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  bool Default() const { return FDefault; }
  void SetDefault(bool AValue) { FDefault = AValue; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }

protected:
  // A push button (not a check box): while it has the focus, Enter clicks it
  // in the default button's place, as the user expects of the button he is
  // on. False here.
  virtual bool EstBoutonPoussoir() const { return false; }
  // After the caption changed; repaints here.
  virtual void TexteModifie() { Invalidate(); }
  bool TraiterAccelerateur(Word AKey) override;

private:
  friend struct RoutageClavier;
  String FCaption;
  bool FDefault = false;
  bool FCancel = false;
};

// Where a label's lines sit down its height.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
// Where a label too narrow for its line cuts it with "..." (a path is cut as
// the end is).
enum TEllipsisPosition : uint8_t { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// The base of labels: a caption whose "&" letter (with ShowAccelChar, the
// default) gives the focus to FocusControl when typed with Alt in the form.
// The label paints its caption with the text rules of DrawTextW, aligned
// across (Alignment) and down (Layout), cut at blanks with WordWrap; with
// AutoSize (the default) it takes the size of its text, keeping its right edge
// when right-aligned. Grey when disabled; its colour filled unless Transparent.
class TCustomLabel : public TGraphicControl {
public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout AValue);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  // Applies to a label without AutoSize only: an auto-sized one is never cut.
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition AValue);

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  // The control the accelerator focuses; nullptr once it is freed.
  TWinControl* FocusControl() const { return FVieFocusControl.expired() ? nullptr : FFocusControl; }
  void SetFocusControl(TWinControl* AControl);

protected:
  // With AutoSize, the label takes the size of its caption as DrawTextW
  // measures it in the label's font (wrapped in its width with WordWrap);
  // an empty caption keeps a line's height.
  virtual void AdjustBounds();
  // After the caption changed: the size follows it (AdjustBounds), then a repaint.
  virtual void TexteModifie();
  bool TraiterAccelerateur(Word AKey) override;
  // The size follows the font too.
  void FontChanged() override;
  void Paint() override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  // AdjustBounds.
  void AdjustSize() override;
  // The caption as drawn or measured (DT_CALCRECT) in ARect with AFormat,
  // the label's own flags added.
  void DoDrawText(TRect& ARect, unsigned AFormat);

private:
  // The caption's rectangle measured from ARect.
  TRect Mesurer(TRect ARect);
  void Modifie(bool ATaille);

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  TEllipsisPosition FEllipsisPosition = epNone;
  String FCaption;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
  std::weak_ptr<const bool> FVieFocusControl;
};

class TLabel : public TCustomLabel {
public:
  using TCustomLabel::TCustomLabel;
};

}  // namespace orv
