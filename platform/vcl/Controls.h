// Controls: the windows and light controls every screen of the console is
// made of. A control has bounds inside its parent, an alignment, a colour and
// a font it may take from its parent, a hint, a cursor, and events for the
// mouse, the keyboard and its size. Controls paint themselves (Paint) when
// asked (Invalidate, Repaint) and hear of what happens to them through
// protected virtuals that descendants override. Each holds a private window
// of the toolkit; no header of ours shows it. GUI thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class QWidget;

namespace orv {

class TWinControl;
class TWidgetControle;
class TPopupMenu;

inline constexpr char16_t RS_FocaliserImpossible[] = u"Impossible de focaliser une fenêtre désactivée ou invisible";
inline constexpr char16_t RS_FicheSurgissante[] = u"Une fiche ne peut devenir une fenêtre surgissante";

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The frame around a window: none, a single (fixed) frame, a sizeable one,
// a dialog's, a tool window's fixed or sizeable. Containers other than forms
// know none and single (a sunken edge).
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateFlag.
class TShiftState {
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateFlag> AFlags) {
    for (TShiftStateFlag f : AFlags) Inclure(f);
  }
  constexpr bool Contient(TShiftStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  constexpr void Inclure(TShiftStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits | (1u << AFlag)); }
  constexpr void Exclure(TShiftStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits & ~(1u << AFlag)); }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
  uint8_t FBits = 0;
};

// The parts of the platform style a control's platform widget takes: its
// font, its background and its frame.
enum TStyleElement : uint8_t { seFont, seClient, seBorder };

// A set of TStyleElement.
class TStyleElements {
public:
  constexpr TStyleElements() = default;
  constexpr TStyleElements(std::initializer_list<TStyleElement> AElements) {
    for (TStyleElement e : AElements) FBits = static_cast<uint8_t>(FBits | (1u << e));
  }
  constexpr bool Contient(TStyleElement AElement) const { return (FBits >> AElement) & 1u; }
  friend constexpr bool operator==(TStyleElements, TStyleElements) = default;

private:
  uint8_t FBits = 0;
};

// Mouse cursors, by the values the console stores.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// Virtual-key codes of the keys the console reacts to; letters and digits are
// their upper-case character.
using Word = uint16_t;
inline constexpr Word VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                      VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                      VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                      VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_ADD = 0x6B,
                      VK_SUBTRACT = 0x6D, VK_F1 = 0x70;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;

class TControl;
class THintWindow;
class TDragObject;

// How a control starts being dragged: by its code (BeginDrag), or by itself
// when the left button goes down on it (the drag starts once the mouse moved
// past the threshold).
enum TDragMode : uint8_t { dmManual, dmAutomatic };
// Where a drag stands for the control under the cursor: it just came in,
// moves over it, or leaves it (a drop leaves it too, before the drop).
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// What a hint about to be shown is made of; the control may change it.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;  // client coordinates of the control
  TRect CursorRect;
  String HintStr;
  TColor HintColor = clInfoBk;
  int HintMaxWidth = 0;
  int ReshowTimeout = 0;  // milliseconds; 0: no new hint while the cursor stays
  int HideTimeout = 2500;  // milliseconds
  // Makes the window the hint shows in; a plain THintWindow without it.
  std::function<std::unique_ptr<THintWindow>()> HintWindowClass;
  // Handed to the hint window's CalcHintRect and ActivateHintData.
  void* HintData = nullptr;
};

// Four distances, one a side, whose change the control's owner hears of:
// the common part of TMargins and TPadding.
class TCotes {
public:
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int AValue) { Definir(AValue, FTop, FRight, FBottom); }
  void SetTop(int AValue) { Definir(FLeft, AValue, FRight, FBottom); }
  void SetRight(int AValue) { Definir(FLeft, FTop, AValue, FBottom); }
  void SetBottom(int AValue) { Definir(FLeft, FTop, FRight, AValue); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom) { Definir(ALeft, ATop, ARight, ABottom); }

protected:
  explicit TCotes(int ADefaut) : FLeft(ADefaut), FTop(ADefaut), FRight(ADefaut), FBottom(ADefaut) {}
  ~TCotes() = default;

private:
  friend class TControl;
  friend class TWinControl;
  void Definir(int ALeft, int ATop, int ARight, int ABottom);
  int FLeft, FTop, FRight, FBottom;
  std::function<void()> FOnChange;
};

// Space kept around a control that the parent aligns (AlignWithMargins); 3
// a side by default.
class TMargins : public TCotes {
public:
  TMargins() : TCotes(3) {}
};

// Space a container keeps inside its client area for its aligned children;
// none by default.
class TPadding : public TCotes {
public:
  TPadding() : TCotes(0) {}
};

enum TAnchorKind { akLeft, akTop, akRight, akBottom };

// The sides of its parent an unaligned control keeps its distance to.
class TAnchors {
public:
  constexpr TAnchors() = default;
  constexpr TAnchors(std::initializer_list<TAnchorKind> AKinds) {
    for (TAnchorKind k : AKinds) FBits |= 1u << k;
  }
  constexpr bool Contient(TAnchorKind AKind) const { return (FBits >> AKind) & 1u; }
  constexpr bool operator==(const TAnchors&) const = default;

private:
  unsigned FBits = 0;
};

// Size limits of a control; 0: none.
class TSizeConstraints {
public:
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int AValue) { Definir(FMinWidth, AValue); }
  void SetMinHeight(int AValue) { Definir(FMinHeight, AValue); }
  void SetMaxWidth(int AValue) { Definir(FMaxWidth, AValue); }
  void SetMaxHeight(int AValue) { Definir(FMaxHeight, AValue); }
  // AWidth and AHeight brought within the limits.
  void Appliquer(int& AWidth, int& AHeight) const;

private:
  friend class TControl;
  void Definir(int& AChamp, int AValue);
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
  std::function<void()> FOnChange;
};

// What a control is and does, as its class sets it: it may hold controls
// (csAcceptsControls), keeps the mouse while a button is down
// (csCaptureMouse), hears clicks (csClickEvents), shows its name as its
// caption when created by a designer (csSetCaption), paints all its area
// (csOpaque: nothing is filled before its paint), lets its parent's
// background show through (csParentBackground, with ParentBackground),
// keeps its width or height when the windows are rescaled (csFixedWidth,
// csFixedHeight), and hears double clicks (csDoubleClicks; without it the
// second press of a double click is a press like the first, and its
// release a click).
enum TControlStyleFlag : uint8_t {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csSetCaption,
  csOpaque,
  csParentBackground,
  csFixedWidth,
  csFixedHeight,
  csDoubleClicks
};

// A set of TControlStyleFlag.
class TControlStyle {
public:
  constexpr TControlStyle() = default;
  constexpr TControlStyle(std::initializer_list<TControlStyleFlag> AFlags) {
    for (TControlStyleFlag f : AFlags) Inclure(f);
  }
  constexpr bool Contient(TControlStyleFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  constexpr void Inclure(TControlStyleFlag AFlag) { FBits = static_cast<uint16_t>(FBits | (1u << AFlag)); }
  constexpr void Exclure(TControlStyleFlag AFlag) { FBits = static_cast<uint16_t>(FBits & ~(1u << AFlag)); }
  friend constexpr bool operator==(TControlStyle, TControlStyle) = default;

private:
  uint16_t FBits = 0;
};

// The images shown under the cursor while a control is dragged.
class TDragImageList {
public:
  TDragImageList();
  ~TDragImageList();
  TDragImageList(const TDragImageList&) = delete;
  TDragImageList& operator=(const TDragImageList&) = delete;

  int Width() const { return FWidth; }
  void SetWidth(int AWidth);
  int Height() const { return FHeight; }
  void SetHeight(int AHeight);
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear();
  // Adds a copy of the bitmap's top-left Width x Height part; its index.
  int Add(const TBitmap& ABitmap);
  // The same, the pixels of AMaskColor being transparent where the image is shown.
  int AddMasked(const TBitmap& ABitmap, TColor AMaskColor);
  // The colour an image shows transparent (clNone: none).
  TColor MaskColor(int AIndex) const { return FMasques.at(static_cast<size_t>(AIndex)); }
  // The image shown under the cursor during a drag, and the point of it that
  // stays on the cursor's hot spot.
  void SetDragImage(int AIndex, int AHotX, int AHotY);
  int DragIndex() const { return FIndexGlisse; }
  TPoint DragHotspot() const { return FPointChaud; }
  // Replaces the image shown under the cursor by the drag running now with
  // this list's image AIndex, AHotX, AHotY being the point of it on the
  // cursor; at once, not at the next move. False when no drag shows an image
  // or AIndex is none of this list's.
  bool DefinirImageCurseur(int AIndex, int AHotX, int AHotY);
  const TBitmap& Image(int AIndex) const { return *FImages.at(static_cast<size_t>(AIndex)); }
  void BeginUpdate() { ++FMiseAJour; }
  void EndUpdate() {
    if (FMiseAJour > 0) --FMiseAJour;
  }
  bool EnMiseAJour() const { return FMiseAJour > 0; }

private:
  int FWidth = 16;
  int FHeight = 16;
  int FMiseAJour = 0;
  std::vector<std::unique_ptr<TBitmap>> FImages;
  std::vector<TColor> FMasques;
  int FIndexGlisse = 0;
  TPoint FPointChaud{0, 0};
};

using TMouseEvent = std::function<void(TComponent& ASender, TMouseButton AButton, TShiftState AShift, int AX, int AY)>;
using TMouseMoveEvent = std::function<void(TComponent& ASender, TShiftState AShift, int AX, int AY)>;
using TKeyEvent = std::function<void(TComponent& ASender, Word& AKey, TShiftState AShift)>;
using TKeyPressEvent = std::function<void(TComponent& ASender, char16_t& AKey)>;
using TContextPopupEvent = std::function<void(TComponent& ASender, TPoint AMousePos, bool& AHandled)>;
// The drag's events. ASource is the drag object (its Control for a control's
// drag); points are in client coordinates of the control that hears the event.
using TStartDragEvent = std::function<void(TComponent& ASender, TDragObject*& ADragObject)>;
using TDragOverEvent =
    std::function<void(TComponent& ASender, TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept)>;
using TDragDropEvent = std::function<void(TComponent& ASender, TDragObject& ASource, int AX, int AY)>;
// ATarget: the control dropped on, nullptr when the drag was cancelled or
// dropped where no control accepted it.
using TEndDragEvent = std::function<void(TComponent& ASender, TControl* ATarget, int AX, int AY)>;

// Whether AKey (a letter or digit key, its upper-case character) is the
// accelerator of ACaption: the character after a single "&" ("&&" stands for
// a literal "&"), compared without case.
bool IsAccel(Word AKey, StringView ACaption);

// The system's beep (AType: 0, or a message box kind); GUI thread only.
void MessageBeep(unsigned AType);
// Replaces the beep by ASonnerie (tests count beeps); nullptr gives the
// toolkit's beep back.
void RemplacerBip(std::function<void(unsigned)> ASonnerie);

// The mouse buttons held now (ssLeft, ssRight, ssMiddle), as the toolkit
// last heard them: what a repeat button asks at each tick.
TShiftState BoutonsSourisEnfonces();
// The modifier keys held now (ssShift, ssCtrl, ssAlt), as the toolkit last
// heard them: what a grid asks while it extends a selection.
TShiftState ModificateursEnfonces();

class TControl : public TComponent {
public:
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  // Moves the control into AParent's children (nullptr: none).
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
  void SetTop(int AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
  void SetWidth(int AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
  void SetHeight(int AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }
  // Position in the parent's client area and size; negative sizes count as 0.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  void SetBoundsRect(const TRect& AR) { SetBounds(AR.Left, AR.Top, AR.Width(), AR.Height()); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign AAlign);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool AValue);
  TMargins& Margins() { return FMargins; }
  const TMargins& Margins() const { return FMargins; }
  // The height and width the control takes in its parent's alignment: its
  // size plus its margins when aligned with margins, else its size.
  int ControlHeight() const;
  int ControlWidth() const;
  // The same from the bounds last set by code rather than by alignment.
  int ExplicitHeight() const { return FExplicitHeight; }
  int ExplicitWidth() const { return FExplicitWidth; }
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors AAnchors);
  TSizeConstraints& Constraints() { return FConstraints; }
  const TSizeConstraints& Constraints() const { return FConstraints; }
  // With AutoSize, the control takes the size its content asks
  // (CanAutoSize) at once and whenever that content changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle AStyle);

  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // Last (first) among its parent's children, drawn above (below) its
  // siblings; the parent realigns. Nothing without a parent.
  void BringToFront();
  void SendToBack();

  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool AValue);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& AFont) { FFont.Assign(AFont); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool AValue);

  const String& Hint() const { return FHint; }
  void SetHint(StringView AHint) { FHint = String(AHint); }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool AValue);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor ACursor);
  // Which parts of the platform style the control's platform widget takes
  // (all three by default); controls that paint themselves ignore it.
  TStyleElements StyleElements() const { return FStyleElements; }
  void SetStyleElements(TStyleElements AElements);

  // Asks for a paint when the loop next runs; several requests make one.
  virtual void Invalidate();
  // Asks for a paint of ARect (client coordinates) only.
  virtual void InvalidateRect(const TRect& ARect);
  // Paints at once.
  virtual void Repaint();
  // Runs the paint already asked for, if any.
  void Update();
  TPoint ScreenToClient(TPoint APoint) const;
  TPoint ClientToScreen(TPoint APoint) const;
  // Scales bounds (by their edges), margins and a font of its own by M/D.
  virtual void ChangeScale(int AM, int AD);
  // The images shown while the control is dragged; none here.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Handles a private message posted to the control (PostMessage).
  virtual void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam);

  // Dragging the control (DragObject.h runs the drag).
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode AMode) { FDragMode = AMode; }
  // The cursor of the drag over a control that accepts it (crDrag).
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor ACursor) { FDragCursor = ACursor; }
  // Starts dragging the control: at once (AImmediate), or once the mouse has
  // moved AThreshold pixels from where it is now (-1: the system's
  // threshold), a release before that starting nothing. The mouse stays with
  // the drag until the release drops, or Escape or the right button cancels.
  void BeginDrag(bool AImmediate, int AThreshold = -1);
  // Ends the drag of this control: drops where the cursor is (ADrop) or
  // cancels. Nothing when the control is not being dragged.
  void EndDrag(bool ADrop);
  // Whether the control's drag runs (or waits for its threshold).
  bool Dragging() const;
  // Asks the control whether it takes ASource at (AX, AY): the base answers
  // false without OnDragOver, else what OnDragOver answers (true unless it
  // says otherwise).
  virtual void DragOver(TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept);
  // ASource dropped on the control at (AX, AY), which accepted it; the base
  // raises OnDragDrop.
  virtual void DragDrop(TDragObject& ASource, int AX, int AY);

  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TContextPopupEvent OnContextPopup;
  // The menu shown at the point of a context-menu request that
  // OnContextPopup leaves unhandled, when its AutoPopup is set. Borrowed:
  // nullptr once the menu is freed.
  TPopupMenu* PopupMenu() const { return FPopupMenuVivant.expired() ? nullptr : FPopupMenu; }
  void SetPopupMenu(TPopupMenu* AMenu);

  // Expires with the control: a holder of a borrowed pointer to it (a
  // label's focus control, a form's active control) learns that it is gone.
  std::weak_ptr<const bool> JetonVie() const { return FJetonVie; }

protected:
  explicit TControl(TComponent* AOwner);

  // Before Visible changes (Visible still has its old value).
  virtual void VisibleChanging() {}
  // Notifications, after the platform's own handling.
  virtual void VisibleChanged() {}
  // Sizing queries asked by SetBounds before a size is taken: the control may
  // change AWidth and AHeight (a fixed height, say); false keeps the old size.
  virtual bool CanResize(int& AWidth, int& AHeight);
  // The size the content asks for when AutoSize is set; false: none, the
  // size stays. The base leaves the size as it is.
  virtual bool CanAutoSize(int& AWidth, int& AHeight);
  // Takes the size CanAutoSize answers, when AutoSize is set.
  virtual void AdjustSize();
  // The control's alignment changed and its parent must place its children
  // again; the base asks the parent to realign.
  virtual void RequestAlign();
  // Before the paint, the background: true when the control erased it
  // itself, so that its colour is not filled. Nothing here.
  virtual bool EffacerArrierePlan(TCanvas& ACanvas);
  // Whether the colour is filled before the paint (when EffacerArrierePlan
  // did not erase): never for a light control, which its parent shows through.
  virtual bool RemplitArrierePlan() const { return false; }
  // Whether the paint covers the whole window with opaque colour, so that
  // the parent need not be painted beneath it first (a saving only: the
  // picture is the same). Asked when the control is invalidated or
  // repainted, and again by a kept painting once painted. Never here.
  virtual bool PeintureOpaque() { return false; }
  virtual void FontChanged() {}
  virtual void ColorChanged() {}
  virtual void EnabledChanged() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // ADelta: 120 per notch, positive away from the user; AMousePos in screen
  // coordinates. True when handled.
  virtual bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos);
  // AKey may be changed (0: consumed). The base raises OnKeyDown.
  virtual void KeyDown(Word& AKey, TShiftState AShift);
  // A character typed while the control has the focus, after the key's
  // KeyDown; AKey may be changed (0: dropped before the platform's editing
  // sees it). Control keys arrive as their control character (Ctrl+V: 22).
  // The base raises OnKeyPress.
  virtual void KeyPress(char16_t& AKey);
  // The key released; AKey may be changed (0: consumed). The base raises OnKeyUp.
  virtual void KeyUp(Word& AKey, TShiftState AShift);
  // Alt+AKey was pressed in the control's form and no control consumed it:
  // true when AKey is this control's accelerator and it acted (a button
  // clicks, a label focuses its control). None here.
  virtual bool TraiterAccelerateur(Word AKey);
  virtual void StyleElementsChanged() {}
  // Before a hint is shown: a non-zero result shows none.
  virtual int HintShow(THintInfo& AHintInfo);
  // The drag starts: ADragObject (nullptr on entry) may be given an object
  // of the control's own (a TDragControlObjectEx is freed by the drag, any
  // other stays the control's); without one the drag makes a
  // TDragControlObject of its own. The base raises OnStartDrag.
  virtual void DoStartDrag(TDragObject*& ADragObject);
  // The drag ended on ATarget at (AX, AY), its client coordinates, or
  // nowhere (nullptr, cancelled or refused). The base raises OnEndDrag.
  virtual void DoEndDrag(TControl* ATarget, int AX, int AY);

  // The events' raisers.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY);
  virtual void MouseMove(TShiftState AShift, int AX, int AY);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY);
  virtual void Resize();
  virtual void DoContextPopup(TPoint AMousePos, bool& AHandled);
  // Paints the control; only controls with a canvas paint something.
  virtual void PeindreFenetre() {}
  // The window is asked to close by the user; nothing here.
  virtual void FermetureDemandee() {}
  // A top-level window (a form) rather than a control inside a parent.
  virtual bool EstFenetre() const { return false; }
  // The top-level window became the active one (true) or stopped being it.
  virtual void FenetreActivee(bool) {}
  // The window moved on the screen behind the control's back (the window
  // manager, a maximisation).
  void PositionFenetreChangee(int ALeft, int ATop);
  void AppliquerVisibilite();

  bool EnPeinture() const { return FCanvasPeinture != nullptr; }
  // During a paint, the control's surface; otherwise a canvas that measures
  // text with the control's font and draws nowhere.
  TCanvas& CanvasControle();
  // Shows PopupMenu at the client point of a request ((-1, -1): from the
  // keyboard, at the client origin); false when there is none to show. The
  // control may be gone when it returns.
  bool MontrerPopupMenu(TPoint AClient);

private:
  friend class TWinControl;
  friend class TCustomControl;
  friend class TWidgetControle;
  friend struct AccesWidgetControle;
  friend struct RoutageClavier;
  friend class TGlissement;
  friend void PostMessage(TControl& AControl, unsigned AId, WPARAM AWParam, LPARAM ALParam);
  struct Message {
    unsigned Id;
    WPARAM WParam;
    LPARAM LParam;
  };

  void AppliquerBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The background step, then the paint.
  void Peindre(TCanvas& ACanvas);
  // The toolkit's place of the control: its bounds moved by the parent's
  // client origin.
  void PlacerWidget();
  void Placer(int ALeft, int ATop, int AWidth, int AHeight);
  void AppliquerCouleurParent();
  void AppliquerPoliceParent();
  void AppliquerShowHintParent();
  void PoliceChangee();
  // APrioritaire: this control keeps its place against a sibling at the same
  // place (TWinControl::AlignControls).
  void RealignerParent(bool APrioritaire = false);
  void Livrer(Message AMessage);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  bool FAlignWithMargins = false;
  TMargins FMargins;
  TAnchors FAnchors{akLeft, akTop};
  TSizeConstraints FConstraints;
  bool FAutoSize = false;
  bool FAjustementEnCours = false;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  int FExplicitWidth = 0, FExplicitHeight = 0;
  // The distances of an unaligned control to its parent's right and bottom
  // client edges, kept by the anchors on those sides.
  int FAncreDroite = 0, FAncreBas = 0;
  bool FAncresConnues = false;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TFont FFont;
  bool FParentFont = true;
  bool FAppliquePolice = false;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TStyleElements FStyleElements{seFont, seClient, seBorder};
  TCanvas* FCanvasPeinture = nullptr;
  std::unique_ptr<TBitmap> FSurfaceHorsPeinture;
  // A control that keeps its painting (TCustomControl) paints into
  // FDernierePeinture and shows it, with FSurcouche over it: the window can
  // then be shown again, overlay drawn, without painting anew. Invalidate,
  // Repaint and a new size make the kept painting stale.
  bool FGardePeinture = false;
  bool FPeintureAJour = false;
  // Tells the toolkit whether the parent is painted beneath (PeintureOpaque).
  void DeclarerOpacite();
  std::unique_ptr<TBitmap> FDernierePeinture;
  std::unique_ptr<TBitmap> FSurcouche;
  bool FCliquee = false;
  // Private messages: delivered one at a time; those arriving during a
  // delivery wait for it to end.
  bool FEnLivraison = false;
  std::deque<Message> FMessagesEnAttente;
  // Expires with the control: the messages posted to it check it.
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
  TPopupMenu* FPopupMenu = nullptr;
  std::weak_ptr<const bool> FPopupMenuVivant;

protected:
  // The control's window; made by the constructor.
  std::unique_ptr<TWidgetControle> FWidget;
};

// What a drop of files does with them.
enum TEffetDepot : uint8_t { dcCopy, dcLink, dcMove };

// How a control shown as a popup window behaves (DefinirFenetreSurgissante):
// shown without taking the activation, its clicks never activating it
// either (osSansActivation); a tool window, without a task-bar entry
// (osFenetreOutil); above every other window (osDessus); with a shadow where
// the desktop draws them (osOmbre); in cancel mode too when it loses the
// activation to another window (osAnnuleSiInactive). Without
// osSansActivation it takes the activation each time it is shown.
enum TOptionSurgissante : uint8_t { osSansActivation, osFenetreOutil, osDessus, osOmbre, osAnnuleSiInactive };

// A set of TOptionSurgissante.
class TOptionsSurgissante {
public:
  constexpr TOptionsSurgissante() = default;
  constexpr TOptionsSurgissante(std::initializer_list<TOptionSurgissante> AOptions) {
    for (TOptionSurgissante o : AOptions) FBits = static_cast<uint8_t>(FBits | (1u << o));
  }
  constexpr bool Contient(TOptionSurgissante AOption) const { return (FBits >> AOption) & 1u; }

private:
  uint8_t FBits = 0;
};

// A control that holds others (its children) and can take the focus.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  // Frees its owned components, then its remaining children.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int AIndex) const { return FControls.at(static_cast<size_t>(AIndex)); }
  bool CanFocus() const;
  // Raises EInvalidOperation when the control cannot take the focus.
  void SetFocus();
  bool Focused() const;

  // The place among the window controls of its parent that the Tab key
  // follows: 0 first. A control put in a parent takes the last place;
  // setting a place (brought within the list) moves the others by one.
  // -1 without a parent.
  int TabOrder() const;
  void SetTabOrder(int AValue);
  // Whether the Tab key stops on the control (false by default).
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool AValue) { FTabStop = AValue; }
  // The descendants in tab order: each child, then its own descendants.
  void GetTabOrderList(std::vector<TWinControl*>& AList) const;
  // The descendant after (AGoForward) or before ACurControl (nullptr: from
  // the end that makes the first or last come next) in tab order, going
  // round, that can take the focus, with TabStop when ACheckTabStop, and a
  // direct child when ACheckParent; nullptr when none.
  TWinControl* FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop, bool ACheckParent) const;
  // Gives the focus to the control FindNextControl finds (the parent not
  // checked when ACheckTabStop), if any.
  void SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop);

  // The focus moved to this control (or a descendant) from another control
  // of the same form, or left it for another control of that form.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  // Places the aligned children, then moves the anchored ones. AControl: the
  // child whose change asks for it, which keeps its place against a sibling
  // at the same place (AlignControls).
  void Realign(TControl* AControl = nullptr);
  void ChangeScale(int AM, int AD) override;
  TPadding& Padding() { return FPadding; }
  const TPadding& Padding() const { return FPadding; }
  // Nested: alignment waits until the last EnableAlign, which realigns once.
  void DisableAlign() { ++FAlignementSuspendu; }
  void EnableAlign();
  bool AlignDisabled() const { return FAlignementSuspendu > 0; }

  // With csParentBackground in its style, the control lets its parent's
  // background show through instead of filling its colour (true by default).
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool AValue);
  // Painting through an off-screen image; the toolkit always does, so this
  // only records the choice (ParentDoubleBuffered: the parent's).
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool AValue);
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool AValue);

  // The control's window is realised once, when it is first shown or first
  // asked for (HandleNeeded), its parent's first: CreateWnd then runs. It
  // goes when the control leaves its parent or is freed by the component
  // layer (DestroyWnd runs, the children's first), and comes back as before.
  bool HandleAllocated() const { return FHandleAlloue; }
  void HandleNeeded();
  // Whether the control is visible in a shown window, its parents included.
  bool Showing() const;

  // The windows go (DestroyWnd) while the control is still whole.
  void BeforeDestruction() override;

  // Whether files dragged from the desktop may be dropped on the control:
  // it then hears FichiersEntrent, FichiersSurvolent, then FichiersDeposes or
  // FichiersSortent.
  void AccepterFichiersDeposes(bool AValue);
  bool AccepteFichiersDeposes() const { return FAccepteFichiers; }

  // Makes the control a borderless top-level window of its own (a drop-down
  // list, a list of results, a calendar), out of its parent: its bounds are
  // then screen coordinates (SetBoundsEcran). It stays tied to the window of
  // AProprietaire (nullptr: none): it stays above it, is hidden with it, and
  // hears ModeAnnule when that window moves or changes size, or when
  // another application takes the activation. Raises EInvalidOperation for
  // a form.
  void DefinirFenetreSurgissante(TOptionsSurgissante AOptions, TWinControl* AProprietaire);
  bool EstSurgissante() const { return FSurgissante != nullptr; }
  // Bounds in screen coordinates, whatever the control is: a popup takes
  // them as they are, a control inside a parent gets them in the parent's
  // client coordinates.
  void SetBoundsEcran(int ALeft, int ATop, int AWidth, int AHeight);

protected:
  // Each key press of the focused control, before anyone else hears it: a
  // control may consume a key (AKey := 0) that the form would otherwise use
  // (Enter before the default button). Nothing here.
  virtual void TraiterToucheAvant(Word& /*AKey*/, TShiftState /*AShift*/) {}
  // Whether the control keeps AKey (Tab, Enter, Escape, an arrow) for
  // itself, so that its form does not navigate or click its default or
  // cancel button with it. None here.
  virtual bool WantSpecialKey(Word /*AKey*/) { return false; }
  // The focus came from, or went to, another control of the same form; the
  // base raises OnEnter / OnExit.
  virtual void DoEnter();
  virtual void DoExit();
  // The control got or lost the keyboard focus, whatever its other end (a
  // control of the form, another window, a popup, another application).
  virtual void FocusRecu() {}
  virtual void FocusPerdu() {}

  // The files of a drag over the control: their local paths, the keys and
  // buttons held, the point in client coordinates, and the effect the user
  // asks for (dcCopy, dcLink or dcMove), which the control may change.
  // Answers whether the control takes them.
  virtual bool FichiersEntrent(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                               TEffetDepot& AEffet);
  virtual bool FichiersSurvolent(TShiftState AShift, TPoint APoint, TEffetDepot& AEffet);
  virtual bool FichiersDeposes(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                               TEffetDepot& AEffet);
  virtual void FichiersSortent() {}
  virtual void CreateWnd() {}
  virtual void DestroyWnd() {}
  // The control's effective visibility (Showing) changed.
  virtual void ShowingChanged() {}
  // A popup's cancel mode: its owner's window moved or changed size, or
  // another application took the activation (with osAnnuleSiInactive, any
  // other window). Nothing here; a drop-down closes.
  virtual void ModeAnnule() {}
  bool EstFenetre() const override { return FSurgissante != nullptr; }
  bool RemplitArrierePlan() const override;
  // Where the client area starts inside the control, for a frame drawn
  // around it; the client rectangle keeps its origin at (0, 0).
  virtual TPoint OrigineClient() const { return TPoint{0, 0}; }
  // The window the children's windows sit in: the control's own, unless a
  // descendant gives its children an inner window (a content scrolled as a
  // whole).
  virtual QWidget& FenetreEnfants();
  // Where the client origin stands in that window for a child about to take
  // ABounds (client coordinates): the client origin here. A descendant with
  // an inner window may make it larger so that it holds the child.
  virtual TPoint OrigineFenetreEnfant(const TRect& /*ABounds*/) { return OrigineClient(); }
  // Children's extent, padding included, when AutoSize is set.
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  // An unaligned child's bounds were set by code; nothing here.
  virtual void EnfantPlace(TControl&) {}
  // A child came in (AInserting: it is already among the children, not yet
  // aligned) or is leaving (still among them). Nothing here. An exception
  // on the way in refuses the child: it is left without a parent.
  virtual void ControlChange(TControl& /*AControl*/, bool /*AInserting*/) {}
  // Moves every child by (ADx, ADy) without realigning (a scroll), and
  // places their windows anew (after the client origin moved).
  void DeplacerEnfants(int ADx, int ADy);
  // The rectangle the aligned children share; descendants shrink it (a
  // caption band, say). The base takes the padding off.
  virtual void AdjustClientRect(TRect& ARect);
  // Places the aligned children in ARect: top ones by their top, bottom ones
  // by their bottom edge, left ones by their left, right ones by their right
  // edge, then client ones. AControl: the child whose change started the
  // alignment, or nullptr; it comes first among those at its place (a child
  // shown again where a sibling moved up takes its place back); the others
  // keep their insertion order.
  virtual void AlignControls(TControl* AControl, TRect& ARect);

private:
  friend class TControl;
  friend struct RoutageClavier;
  void Inserer(TControl* AControl);
  void Enlever(TControl* AControl);
  void Ancrer();
  friend class TWidgetControle;
  // Heard from the toolkit: the window became visible or hidden.
  void VisibiliteEffectiveChangee(bool AMontree);
  void LibererHandle();
  void AppliquerDoubleBufferedParent();
  // The popup's state (FenetreSurgissante.cpp), freed there.
  struct Surgissante;
  friend struct Surgissante;
  struct LibererSurgissante {
    void operator()(Surgissante* AEtat) const;
  };

  std::vector<TControl*> FControls;
  // The window children in tab order.
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FParentBackground = true;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  bool FHandleAlloue = false;
  bool FAlignementEnCours = false;
  int FAlignementSuspendu = 0;
  bool FRealignementEnAttente = false;
  TPadding FPadding;
  bool FAccepteFichiers = false;
  std::unique_ptr<Surgissante, LibererSurgissante> FSurgissante;
};

// A window control that paints itself: Canvas draws on it during Paint.
// Outside a paint, the window canvas draws at once over what the last paint
// left: the one way the console draws on a window outside its paint (a hot
// look, a drag line).
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas& Canvas() { return CanvasControle(); }
  // A transparent overlay of the client's size, over the last painting;
  // every Paint starts with it empty.
  TCanvas& CanvasFenetre();
  // Shows the last painting with the overlay over it now, without Paint.
  void PresenterFenetre();
  // The same for the part ARect (client coordinates) alone: what an overlay
  // drawing changed.
  void PresenterFenetre(const TRect& ARect);
  // Empties the overlay and shows the last painting alone.
  void EffacerSurcouche();

protected:
  virtual void Paint() {}
  void PeindreFenetre() override { Paint(); }
};

// A light control painted inside its parent: as TCustomControl, without focus.
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas& Canvas() { return CanvasControle(); }

protected:
  virtual void Paint() {}
  void PeindreFenetre() override { Paint(); }
};

// Posts a private message to AControl: delivered later by the loop, in the
// order posted, to MessagePersonnalise, and never while another private
// message of that control is being handled. A message for a control destroyed
// meanwhile is dropped. GUI thread only.
void PostMessage(TControl& AControl, unsigned AId, WPARAM AWParam, LPARAM ALParam);

}  // namespace orv
