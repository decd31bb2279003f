// Three thin skinned containers:
// - TKBPageControl, the tabbed pages of the users screen, the security
//   parameters and the statistics: tabs 20 pixels high at 96 DPI, scaled
//   with the windows;
// - TKBScrollBox, the scrolling containers of the main window, the print
//   preview and the forms that grow: bars only when the content overflows,
//   120 pixels a wheel notch, and OnPostResize once a series of size changes
//   has settled, so that the owner lays its content out once;
// - TKBToolBar, the main window's menu tool bar, drawn in a colour set.
// GUI thread only.
#pragma once

#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolBar.h"

namespace orv {

class TTimer;

class TKBPageControl : public TPageControl {
public:
  explicit TKBPageControl(TComponent* AOwner);

  // The tab height in pixels at the control's resolution.
  int HauteurOnglets() const { return FHauteurOnglets; }
  void ChangeScale(int AM, int AD) override;

protected:
  void CreateWnd() override;

private:
  int FHauteurOnglets = 20;
  // The resolution the tab height was last scaled to.
  int FDpi = 96;
};

class TKBScrollBox : public TScrollBox {
public:
  explicit TKBScrollBox(TComponent* AOwner);
  ~TKBScrollBox() override;

  // Each bar shows exactly when the content is larger than the box that way.
  void AjusterBarres();
  void ChangeScale(int AM, int AD) override;

  // A wheel notch moves the vertical bar by 120 pixels (true by default).
  bool DefilerAvecMolette = true;
  // The user scrolls: the position it leads to, which the handler may change.
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  // Once the size changes have settled (the loop idle again), or at once
  // when the box is shown with one pending.
  TNotifyEvent OnPostResize;

protected:
  // Raises OnPostResize.
  virtual void PostResize();

  void CreateWnd() override;
  void AdjustClientRect(TRect& ARect) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void Resize() override;
  void VisibleChanged() override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;

private:
  bool DefilerMolette(int ADelta);
  void FinRedimensionnement();

  TTimer* FMinuterie = nullptr;  // owned as a component of the box
  bool FAjustement = false;
};

class TKBToolBar : public TToolBar {
public:
  explicit TKBToolBar(TComponent* AOwner);

  // The bar's colour (the main window also keeps it in CouleurFondBoutons).
  void SetCouleur(TColor AValue) { SetColor(AValue); }

  TJeuxCouleurs JeuCouleursBarre;
  TColor CouleurFondBoutons;
  TColor CouleurTexteBoutons = 0;

protected:
  bool IsCustomDrawn() override { return true; }
  bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage) override;
  bool CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags) override;
};

}  // namespace orv
