// Dragging controls inside the console: the object a drag carries (what is
// dragged, where it is, which cursor and image it shows), and the drag itself,
// which keeps the mouse from the start to the drop: the control under the
// cursor hears DragOver as the cursor enters, moves over and leaves it, the
// cursor is the drag object's answer, an image list's image follows the
// cursor in a window of its own that never takes the activation, Escape or the
// right button cancels and the release drops. Lists start drags and decide
// what a drop does. One drag at a time; GUI thread only.
#pragma once

#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"

namespace orv {

// What a drag carries. The drag frees the object at its end only when
// AutoFree says so; otherwise its maker keeps it.
class TDragObject {
public:
  TDragObject() = default;
  virtual ~TDragObject();
  TDragObject(const TDragObject&) = delete;
  TDragObject& operator=(const TDragObject&) = delete;

  // The cursor in screen coordinates at the last move.
  TPoint DragPos() const { return FDragPos; }
  // The control under the cursor at the last move (nullptr: none); the
  // control the cursor enters is the target as soon as it hears it enter.
  TControl* DragTarget() const { return FDragTarget; }
  // Whether that control accepted the drag at the last move.
  bool DragTargetAccepted() const { return FAccepte; }
  // Set as the drag ends: cancelled (Escape, the right button, EndDrag
  // without drop, its source gone), before the target hears it leave;
  // dropped on a control that accepted it, before that control hears the drop.
  bool Cancelling() const { return FAnnulation; }
  bool Dropped() const { return FDepose; }
  // The cursor while the cursor is at (AX, AY) (screen coordinates) over a
  // control that accepts the drag or not: crDrag or crNoDrop here.
  virtual TCursor GetDragCursor(bool AAccepted, int AX, int AY);
  // The images that follow the cursor (their DragIndex image); none here.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // With it the image follows the cursor everywhere; without, only over the
  // console's own controls.
  bool AlwaysShowDragImages() const { return FToujoursImages; }
  void SetAlwaysShowDragImages(bool AValue) { FToujoursImages = AValue; }
  // Shows or hides the image that follows the cursor (a list hides it while
  // it paints under it).
  void ShowDragImage();
  void HideDragImage();
  // Whether the drag frees the object when it ends.
  virtual bool AutoFree() const { return false; }

private:
  friend class TGlissement;
  TPoint FDragPos{0, 0};
  TControl* FDragTarget = nullptr;
  bool FAccepte = false;
  bool FToujoursImages = false;
  bool FAnnulation = false;
  bool FDepose = false;
};

// The drag of a control: its cursor over an accepting control is the
// control's DragCursor, its images the control's GetDragImages.
class TDragControlObject : public TDragObject {
public:
  explicit TDragControlObject(TControl& AControl) : FControl(&AControl) {}
  TControl* Control() const { return FControl; }
  // Names another control the dragged one: a control that gathers the drags
  // of the controls inside it hands the drag on under its own name, and
  // gives the name back once its handlers ran.
  void SetControl(TControl& AControl) { FControl = &AControl; }
  TCursor GetDragCursor(bool AAccepted, int AX, int AY) override;
  TDragImageList* GetDragImages() override;

private:
  friend class TGlissement;
  TControl* FControl;
};

// The same, freed by the drag when it ends (after DoEndDrag).
class TDragControlObjectEx : public TDragControlObject {
public:
  using TDragControlObject::TDragControlObject;
  bool AutoFree() const override { return true; }
};

// The drag running now (nullptr: none, or one that still waits for its
// threshold).
TDragObject* DragObjetCourant();
// The cursor the running drag shows (crDefault without a drag).
TCursor CurseurGlissement();
// Whether the image that follows the cursor is shown, and where (screen
// coordinates).
bool ImageGlisseeVisible();
TRect BordsImageGlissee();

// Whether the system shows images under the cursor during drags. Without
// them no image window is shown and only the cursor tells the state. Set at
// start-up from the system's capabilities.
bool SansSupportDragImageList();
void DefinirSansSupportDragImageList(bool AValue);

// AControl goes: a drag from it is cancelled, a drag over it forgets it.
// Called by the control's destructor.
void OublierControleGlisse(TControl& AControl);

}  // namespace orv
