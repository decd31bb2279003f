// The splitter: a thin bar aligned beside a control aligned the same way,
// which the user drags to give that control more or less room. The windows
// of the console put one between a tree and its list, or between a list and
// its detail. Its cursor follows its alignment; descendants draw their own
// grip (Paint). GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Controls.h"

namespace orv {

// How a drag shows: nothing until the release (rsNone), a line that follows
// the mouse and a resize on release (rsLine), or the control resized as the
// mouse moves (rsUpdate).
enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate };

class TSplitter : public TGraphicControl {
public:
  // Aligned to the left, 3 pixels wide, MinSize 30, rsLine.
  explicit TSplitter(TComponent* AOwner);
  ~TSplitter() override;

  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle AValue) { FResizeStyle = AValue; }
  // The smallest size the drag leaves to the control it resizes (at least 1).
  int MinSize() const { return FMinSize; }
  void SetMinSize(int AValue);

  // After each size the drag gave the control.
  TNotifyEvent OnMoved;

protected:
  // After the platform's handling: a splitter showing a splitting cursor
  // takes the one of its new alignment (crVSplit on top or bottom, else
  // crHSplit).
  void RequestAlign() override;
  // Fills the bar with its colour.
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  virtual void Moved();

private:
  struct Impl;
  // The visible, enabled sibling that ends where the splitter starts, on
  // the side its alignment faces; nullptr when none.
  TControl* ControleResize() const;
  // The size the control takes for the mouse at (AX, AY), within MinSize
  // and the room its siblings leave.
  int NouvelleTaille(int AX, int AY) const;
  void AppliquerTaille();
  void MontrerLigne(int ATaille);
  void Terminer();

  TResizeStyle FResizeStyle = rsLine;
  int FMinSize = 30;
  TControl* FControle = nullptr;
  TPoint FAppui{};
  TPoint FDernierPoint{};
  int FTailleMax = 0;
  int FNouvelleTaille = 0;
  int FAncienneTaille = -1;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
