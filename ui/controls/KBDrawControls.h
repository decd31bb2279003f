// Controls without a window of their own, for hosts that show many of them
// (a list's cells and titles, the double-buffered controls): each is a plain
// object that paints itself on the canvases its host gives, answers hit
// tests, takes the mouse events its host relays and raises a click. A
// command object can drive one through IActionCmd. GUI thread only.
//
// What every host does, in this order:
// 1. Creates its controls with CreerControleDessine and keeps them in a list
//    that owns them (TListeControlesDessines for a double-buffered host),
//    hooking the events it needs.
// 2. Before laying out a new picture of itself: SetOrigine (its client
//    origin on the screen, (0, 0) while printing) and SetVisible(false) on
//    every control.
// 3. While drawing itself, for each control it shows: SetBoundsRect (or
//    SetWidth, SetHeight, SetPosition), then SetVisible(true).
// 4. After drawing: DrawOn(false, its own size of "0") on every visible one.
// 5. Pointer moves: when the control under the pointer (Contient) changes,
//    it restores its window from its buffer, tells the new control
//    (MouseMove) and draws it hot with DrawOn(true, ...) on the window
//    canvas; over the same control it only calls MouseMove.
// 6. Left press on an enabled control: MouseDown; a host that captures
//    keeps it as the release's target when CapturesMouse.
// 7. Left release: Click on the control under the pointer (or the captured one).
// 8. Hint request: HintAt(X, Y); cursor request: CursorAt(X, Y, default).
#pragma once

#include <functional>
#include <memory>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/skin/ActionCmd.h"

namespace orv {

ORV_ENUMERATION(TDrawControlState, uint8_t, dcsHot, dcsDirect);
using TDrawControlStates = KbSet<TDrawControlState, dcsHot, dcsDirect>;

class TDrawControl;
using TEvenementDessine = std::function<void(TDrawControl& ASender)>;
using TPermissionDessine = std::function<bool(TDrawControl& ASender)>;

// Frees a drawn control as its owner must: its destruction notice, then
// what its class made, then the object.
struct TLibererControleDessine {
  void operator()(TDrawControl* AControle) const noexcept;
};
template <class T>
using PtrControleDessine = std::unique_ptr<T, TLibererControleDessine>;

class TDrawControl : public TObjetInterfacable, public IActionCmd {
  ORV_CLASSE(TDrawControl, TObjetInterfacable, IActionCmd)
public:
  ~TDrawControl() override;
  TDrawControl(const TDrawControl&) = delete;
  TDrawControl& operator=(const TDrawControl&) = delete;

  // Slot order of the class's operations.
  virtual void MeasureText() {}
  virtual TCursor GetCursor() { return FCursor; }
  // The drawing canvas's brush colour, clNone under a clear brush.
  virtual TColor GetCanvasBackColor();
  virtual void Paint() = 0;
  // Fills the bounds with the background colour unless it is 0.
  virtual void PaintBackground();
  // Fills the bounds with the client colour (the theme's background when clNone).
  virtual void PaintClient();
  virtual TPoint GetPosition() { return FPosition; }
  virtual String GetName() { return FName; }
  virtual String GetCaption() { return FCaption; }
  virtual String GetHint() { return FHint; }
  virtual bool GetEnabled() { return FEnabled; }
  virtual bool GetVisible() { return FVisible; }
  virtual int32_t GetTag1() { return FTag1; }
  virtual TObject* GetObjet() { return FObjet; }
  virtual int32_t GetTag2() { return FTag2; }
  // FWidth, or the default width when it is 0.
  virtual int GetWidth();
  virtual int GetHeight() { return FHeight; }
  virtual TRect GetBoundsRect();
  virtual bool GetAvecMarge() { return FAvecMarge; }
  // The natural width of the content.
  virtual int GetPreferredWidth() = 0;
  virtual void SetAvecMarge(bool AValue) { FAvecMarge = AValue; }
  // Takes the colour the host painted under it unless the client colour was
  // given; redraws only when neither hot nor direct.
  virtual void SetPosition(TPoint AP);
  // Redraws unless the caption is the same.
  virtual void SetCaption(StringView AValue);
  void SetHint(StringView AValue) override { FHint = String(AValue); }
  void SetEnabled(bool AValue) override;
  // Not hot any more; no redraw.
  void SetVisible(bool AValue) override;
  virtual void SetWidth(int AValue) { FWidth = AValue; }
  virtual void SetHeight(int AValue) { FHeight = AValue; }
  virtual void SetBoundsRect(const TRect& AR);
  virtual void InitControl() {}
  virtual void DoneControl() {}
  // When visible and allowed: the client, the control, then FOnApresDessin.
  virtual void Redraw();
  virtual void MouseDown(TShiftState AShift, int AX, int AY);
  virtual void MouseMove(TShiftState AShift, int AX, int AY);
  // Ends a press (redrawn); answers whether one was under way.
  virtual bool MouseUp(TShiftState AShift, int AX, int AY);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Visible and the point inside the bounds (right and bottom edges out); a
  // descendant may move the point onto its active area.
  virtual bool HitTest(int& AX, int& AY);
  virtual bool CapturesMouse() { return true; }
  // The hint, else the caption when it was cut, else nothing.
  virtual String HintAt(int AX, int AY);
  virtual TCursor CursorAt(int AX, int AY, TCursor ADefault);
  // Raises FOnClick only after a press on this control; the press ends in
  // every case, also when the handler raises.
  virtual void Click();

  void SetCanvases(TCanvas* ACanvas, TCanvas* ACanvasDirect);
  void SetColors(const TCtrlColors& AColors);
  const TCtrlColors& GetColors() const { return FColors; }
  void SetOrigine(TPoint AP) { FOrigine = AP; }
  TPoint PositionEcran() const { return TPoint{FOrigine.X + FPosition.X, FOrigine.Y + FPosition.Y}; }
  // The window canvas while hot or direct, else the buffer's.
  TCanvas* GetDrawingCanvas();
  // AN times the host's zoom, truncated.
  int Zoom(int AN);
  int GetDefaultWidth();
  // The font (the host's hook, else the standard one) and the colours set
  // on the drawing canvas; the caption measured again when the size changed.
  void ApplyFontAndColors();
  // The hosts' paint entry point.
  void DrawOn(bool AHot, TSize ACharSize);
  void DrawState();
  void ResetMouseState();
  bool Contient(TPoint AP);

  // IActionCmd.
  void SetOnClick(TNotifyEventCmd AEvent) override;
  void SetShowHint(bool) override {}
  void SetSurDestruction(TNotifyEventCmd AEvent) override;
  void DebuterExecution() override;
  void TerminerExecution() override;
  TRect GetRectEcran() override;
  TPoint GetPointSousBouton() override;

  void BeforeDestruction() override;

  TCanvas* FCanvas = nullptr;
  TCanvas* FCanvasDirect = nullptr;
  TDrawControlStates FEtats;
  TPoint FPosition;
  TPoint FOrigine;
  bool FAvecMarge = false;
  int FTailleFonte = 0;
  TRect FTextRect;
  TRect FPictureRect;
  TSize FTextExtent;
  TSize FCharSize;
  String FCaption;
  String FName;
  String FHint;
  TEvenementDessine FOnClick;
  bool FEnabled = true;
  bool FVisible = false;
  TWinControl* FHost = nullptr;
  TPermissionDessine FOnPeutDessiner;
  TPermissionDessine FOnPeutDeplacer;
  TEvenementDessine FOnApresDessin;
  std::function<double(TDrawControl& ASender)> FOnGetZoom;
  TEvenementDessine FOnAppliquerPolice;
  TCtrlColors FColors;
  bool FClientColorFixee = false;
  int FWidth = 0;
  int FHeight = 0;
  int FLargeurDefaut = 0;
  TCursor FCursor = crDefault;
  bool FDown = false;
  TPoint FMouseDownPos{-1, -1};
  bool FForcedDown = false;
  bool FAutoSize = true;
  bool FRemplirCellule = false;
  TEvenementDessine FOnDestroy;
  TObject* FObjet = nullptr;
  int32_t FTag1 = 0;
  int32_t FTag2 = 0;
  uint8_t FLayout = 0;

  // Steps 1 to 3 of the construction. Built only through
  // CreerControleDessine, which then runs the class's InitControl.
  TDrawControl(TWinControl* AHost, TCanvas* ACanvas, TCanvas* ACanvasDirect, bool ADirect, TCursor ACursor);

protected:
  // The press ends (and, when asked, the control is redrawn) whatever the click handler did.
  struct FinAppui {
    TDrawControl& Controle;
    bool Redessiner = false;
    ~FinAppui() {
      Controle.MouseUp(TShiftState{ssLeft}, Controle.FMouseDownPos.X, Controle.FMouseDownPos.Y);
      if (Redessiner) Controle.Redraw();
    }
  };

private:
  void MesurerZero();
};

// Builds a drawn control: its constructor, then its class's InitControl
// (which a constructor could not reach), then the object is marked built.
template <class T>
PtrControleDessine<T> CreerControleDessine(TWinControl* AHost, TCanvas* ACanvas, TCanvas* ACanvasDirect, bool ADirect,
                                           TCursor ACursor) {
  PtrControleDessine<T> controle(new T(AHost, ACanvas, ACanvasDirect, ADirect, ACursor));
  controle->InitControl();
  controle->AfterConstruction();
  return controle;
}

}  // namespace orv
