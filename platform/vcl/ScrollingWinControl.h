// Scrolling windows: a control whose content may be larger than its client
// area, with a horizontal and a vertical scroll bar of its own beside it. The
// bars show when their range exceeds the client extent and take their room
// out of the client area. With AutoScroll the ranges follow the children's
// extent and scrolling moves the children; without it the ranges are set by
// code and the control draws its content at −Position itself. The scroll
// box (a bordered container) and the frame (a scrolling container built in
// code) derive from it. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

class TScrollingWinControl;

// One of the two bars of a scrolling control.
class TControlScrollBar {
public:
  TControlScrollBar(const TControlScrollBar&) = delete;
  TControlScrollBar& operator=(const TControlScrollBar&) = delete;

  TScrollBarKind Kind() const { return FKind; }
  // The content's extent in pixels; 0 or less: no bar. Kept in 0..65535.
  int Range() const { return FRange; }
  void SetRange(int AValue);
  // The first pixel of the content shown, kept in 0..max(0, Range − client
  // extent). Set by code, it notifies nothing.
  int Position() const { return FPosition; }
  void SetPosition(int AValue);
  // A bar not visible takes no room and keeps its position at 0.
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  // The move of one line (an arrow, a wheel notch); 8 by default.
  int Increment() const { return FIncrement; }
  void SetIncrement(int AValue);
  // While the thumb is dragged: the position follows it (true), or changes
  // once, when the thumb is released (false, the default).
  bool Tracking() const { return FTracking; }
  void SetTracking(bool AValue) { FTracking = AValue; }
  // Pixels added after the farthest child when AutoScroll sets the range.
  int Margin() const { return FMargin; }
  void SetMargin(int AValue);
  // The bar's thickness; 0 (the default): the system's (SM_CXVSCROLL,
  // SM_CYHSCROLL).
  int Size() const { return FSize; }
  void SetSize(int AValue);
  // Whether the bar is shown now.
  bool IsScrollBarVisible() const { return FMontree; }

private:
  friend class TScrollingWinControl;
  TControlScrollBar(TScrollingWinControl& AControl, TScrollBarKind AKind);
  int Epaisseur() const;
  // The range that counts: none when the bar is not visible.
  int PorteeEffective() const { return FVisible ? FRange : 0; }

  TScrollingWinControl& FControl;
  TScrollBarKind FKind;
  int FRange = 0;
  int FPosition = 0;
  bool FVisible = true;
  int FIncrement = 8;
  bool FTracking = false;
  int FMargin = 0;
  int FSize = 0;
  bool FMontree = false;
};

class TScrollingWinControl : public TWinControl {
public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;

  TControlScrollBar& HorzScrollBar() { return FHorz; }
  const TControlScrollBar& HorzScrollBar() const { return FHorz; }
  TControlScrollBar& VertScrollBar() { return FVert; }
  const TControlScrollBar& VertScrollBar() const { return FVert; }
  // The ranges follow the children's extent, and scrolling moves them.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AValue);
  // Scrolls so that the child is wholly in the client area (its top-left
  // corner first when it is larger).
  void ScrollInView(const TControl* AControl);
  // The wheel scrolls the vertical bar (the horizontal one with Shift).
  bool UseWheelForScrolling() const { return FUseWheelForScrolling; }
  void SetUseWheelForScrolling(bool AValue) { FUseWheelForScrolling = AValue; }
  // The client area, less the bars shown.
  TRect ClientRect() const override;

protected:
  // One notch of the wheel; true when handled. The base scrolls by the
  // increment when UseWheelForScrolling is set.
  virtual bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos);
  virtual bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos);
  // Every move the user makes, before the position is set: the position it
  // leads to, which may be changed; scEndScroll once the move is over.
  virtual void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition);
  // A bar's position changed, by code or by the user, after the children
  // moved (AutoScroll): without AutoScroll the control places its content
  // here. Nothing in the base.
  virtual void PositionChangee(TScrollBarKind /*AKind*/) {}
  // The border's thickness around the client area; none here.
  virtual int EpaisseurBord() const { return 0; }

  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void AdjustClientRect(TRect& ARect) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  TPoint OrigineClient() const override;
  // With AutoScroll, a child moved or resized changes the ranges.
  void EnfantPlace(TControl& AControl) override;
  // With AutoScroll the children's windows sit in one inner content window
  // that a scroll moves as a whole; it grows to hold every child.
  QWidget& FenetreEnfants() override;
  TPoint OrigineFenetreEnfant(const TRect& ABounds) override;

private:
  friend class TControlScrollBar;
  struct Impl;
  // Which bars show, their positions kept within their ranges, the toolkit's
  // bars placed; realigns when the client area changed.
  void MettreAJourBarres();
  void CalculerPortees();
  // A position change; AutoScroll moves the children.
  void Positionner(TControlScrollBar& ABarre, int APosition);
  int PositionMax(const TControlScrollBar& ABarre) const;
  // A move by the user: notified, then taken (a drag with Tracking false
  // only notifies), then scEndScroll.
  void MouvementUtilisateur(TControlScrollBar& ABarre, TScrollCode ACode, int APosition);
  void ActionBarre(TControlScrollBar& ABarre, int AActionQt);
  void GlissementBarre(TControlScrollBar& ABarre, int APosition);
  void RelacheBarre(TControlScrollBar& ABarre);
  // Makes the content window and moves the children's windows in.
  void CreerContenu();
  // Places the content window where the scroll and the client origin put it.
  void PlacerContenu();

  TControlScrollBar FHorz;
  TControlScrollBar FVert;
  bool FAutoScroll = false;
  bool FUseWheelForScrolling = false;
  bool FMiseAJourBarres = false;
  std::unique_ptr<Impl> FImpl;
};

// A container that scrolls its children, in a sunken frame by default.
class TScrollBox : public TScrollingWinControl {
public:
  explicit TScrollBox(TComponent* AOwner);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);

protected:
  int EpaisseurBord() const override { return FBorderStyle == bsSingle ? 2 : 0; }
  void PeindreFenetre() override;

private:
  TBorderStyle FBorderStyle = bsSingle;
};

// A part of a window built in code and placed in a parent: a scrolling
// container with AutoScroll on, its parent's background behind it.
class TCustomFrame : public TScrollingWinControl {
public:
  explicit TCustomFrame(TComponent* AOwner);
};

}  // namespace orv
