/*
 * Lays out, follows and draws a row of buttons held as child controls of the bar. The buttons keep
 * their state and handle the mouse, then invalidate the bar; its Paint gathers each visible
 * button's state with EtatBouton and draws it with DessinerBouton. Buttons are found by a cast
 * over the children, so the order of the children is that of the buttons, and other controls are
 * passed over. Both classes share FChaud, the button under the mouse, which the buttons set and
 * clear. Changes that affect sizes also ask for a Realign, whose placing is done in AlignControls.
 */
#include "platform/vcl/ToolBar.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/Panel.h"

namespace orv {

namespace {

// The room kept around a caption on each side of its button.
constexpr int kMargeLegende = 7;

}  // namespace

// ---- Buttons ----

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
  // FChaud is a borrowed pointer. Left behind, it could match a new button created at the same
  // address and show it hot.
  if (TToolBar* barre = ToolBar(); barre && barre->FChaud == this) barre->FChaud = nullptr;
}

// Null when the button has no parent or one that is not a tool bar; callers test it.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  if (TToolBar* barre = ToolBar()) {
    // Captions shown size the buttons.
    if (barre->FShowCaptions) barre->Realign();
    barre->Invalidate();
  }
}

void TToolButton::SetDown(bool AValue) {
  if (AValue == FDown) return;
  FDown = AValue;
  Redessiner();
}

void TToolButton::Click() { TGraphicControl::Click(); }

void TToolButton::Redessiner() {
  if (TToolBar* barre = ToolBar()) barre->Invalidate();
}

void TToolButton::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseDown(AButton, AShift, AX, AY);
  if (AButton != mbLeft || !Enabled()) return;
  // FEnfonce records that the press began on this button, and MouseMove and MouseUp do nothing
  // without it. FEnfonceDessus follows whether the mouse is still over it.
  FEnfonce = FEnfonceDessus = true;
  Redessiner();
  if (!FDropdownMenu) return;
  // A menu title: its menu under it while it shows pressed; the release
  // belongs to the menu.
  TToolBar* barre = ToolBar();
  // Redessiner only asks for a later paint; the pressed look must be on the screen before the menu
  // opens.
  if (barre) barre->Repaint();
  // The lower left corner in the button's own coordinates, (0, 22) for a height of 22, turned into
  // screen coordinates for Popup.
  const TPoint bas = ClientToScreen(TPoint{0, Height()});
  FDropdownMenu->SetPopupComponent(this);
  FDropdownMenu->Popup(bas.X, bas.Y);
  // Cleared here without waiting for MouseUp, which may not come to the button; it would otherwise
  // stay drawn pressed.
  FEnfonce = FEnfonceDessus = false;
  Redessiner();
}

void TToolButton::MouseMove(TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseMove(AShift, AX, AY);
  if (!FEnfonce) return;
  // The coordinates are the button's own, and with the mouse captured they may fall outside it: in
  // a width of 23, AX from 0 to 22 is inside, -1 and 23 are not.
  const bool dessus = AX >= 0 && AY >= 0 && AX < Width() && AY < Height();
  // Repaints only when the edge is crossed. FEnfonce stays true outside, so coming back shows the
  // button pressed again.
  if (dessus == FEnfonceDessus) return;
  FEnfonceDessus = dessus;
  Redessiner();
}

void TToolButton::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseUp(AButton, AShift, AX, AY);
  if (AButton != mbLeft || !FEnfonce) return;
  FEnfonce = FEnfonceDessus = false;
  Redessiner();
}

void TToolButton::MouseEnter() {
  TGraphicControl::MouseEnter();
  if (TToolBar* barre = ToolBar()) {
    barre->FChaud = this;
    barre->Invalidate();
  }
}

void TToolButton::MouseLeave() {
  TGraphicControl::MouseLeave();
  // If the next button's MouseEnter came before this call, FChaud already names that button and
  // must be kept.
  if (TToolBar* barre = ToolBar(); barre && barre->FChaud == this) {
    barre->FChaud = nullptr;
    barre->Invalidate();
  }
}

void TToolButton::EnabledChanged() {
  TGraphicControl::EnabledChanged();
  Redessiner();
}

// ---- The bar ----

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csParentBackground, csDoubleClicks});
  Font().Assign(Screen().MenuFont());
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

TToolBar::~TToolBar() = default;

int TToolBar::ButtonCount() const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
  return n;
}

TToolButton* TToolBar::Buttons(int AIndex) const {
  int n = 0;
  // The cast is tested before n++ runs, so n counts buttons and not all children: with a button, a
  // panel and a button, index 1 gives the second button. A negative or too large index matches
  // nothing and reaches the throw.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TToolButton*>(Controls(i)); bouton && n++ == AIndex) return bouton;
  throw EListError(Format(SListIndexError, {AIndex}));
}

void TToolBar::SetShowCaptions(bool AValue) {
  if (AValue == FShowCaptions) return;
  FShowCaptions = AValue;
  Realign();
  Invalidate();
}

void TToolBar::SetFlat(bool AValue) {
  if (AValue == FFlat) return;
  FFlat = AValue;
  Invalidate();
}

void TToolBar::SetButtonHeight(int AValue) {
  // Brought up to 1 before the comparison, so asking for 0 when the height is already 1 changes
  // nothing.
  AValue = std::max(1, AValue);
  if (AValue == FButtonHeight) return;
  FButtonHeight = AValue;
  Realign();
  Invalidate();
}

void TToolBar::SetButtonWidth(int AValue) {
  AValue = std::max(1, AValue);
  if (AValue == FButtonWidth) return;
  FButtonWidth = AValue;
  Realign();
  Invalidate();
}

void TToolBar::SetTransparent(bool AValue) {
  SetParentBackground(AValue);
  Invalidate();
}

bool TToolBar::IsCustomDrawn() { return false; }

bool TToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return false; }

bool TToolBar::CustomDrawButton(TToolButton&, TCustomDrawState, TTBCustomDrawFlags&) { return false; }

void TToolBar::FontChanged() {
  TCustomControl::FontChanged();
  // Without captions the font plays no part in the widths, so the layout stands.
  if (FShowCaptions) Realign();
}

int TToolBar::LargeurBoutons() {
  int largeur = FButtonWidth;
  if (!FShowCaptions) return largeur;
  TCanvas& c = Canvas();
  // The measure depends on the canvas's font, so it must be the one DessinerBouton draws with.
  c.SetFont(Font());
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TToolButton*>(Controls(i))) {
      TRect r = Rect(0, 0, 0, 0);
      DrawTextW(c, bouton->FCaption, r, DT_SINGLELINE | DT_CALCRECT);
      // FButtonWidth is the least width. A caption of 40 pixels gives 40 + 2 * 7 = 54, while one
      // of 5 gives 19 and leaves the default 23. Hidden buttons are measured too, so showing one
      // does not change the widths.
      largeur = std::max(largeur, r.Width() + 2 * kMargeLegende);
    }
  return largeur;
}

void TToolBar::AlignControls(TControl* AControl, TRect& ARect) {
  const int largeur = LargeurBoutons();
  int x = ARect.Left;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* bouton = dynamic_cast<TToolButton*>(Controls(i));
    // A hidden button takes no room: the next one moves into its place. With a width of 23 from 0,
    // visible buttons start at 0, 23, 46.
    if (!bouton || !bouton->Visible()) continue;
    bouton->SetBounds(x, ARect.Top, largeur, FButtonHeight);
    x += largeur;
  }
  TCustomControl::AlignControls(AControl, ARect);
}

TCustomDrawState TToolBar::EtatBouton(const TToolButton& AButton) const {
  TCustomDrawState etat;
  if (!AButton.Enabled()) etat.Inclure(cdsDisabled);
  // Both are needed, so a button held down with the mouse slid off it looks released.
  if (AButton.FEnfonce && AButton.FEnfonceDessus) etat.Inclure(cdsSelected);
  if (AButton.FDown) etat.Inclure(cdsChecked);
  // A disabled button can still be FChaud, but is not shown hot.
  if (FChaud == &AButton && AButton.Enabled()) etat.Inclure(cdsHot);
  return etat;
}

void TToolBar::Paint() {
  const bool personnalise = IsCustomDrawn();
  // The bar's own drawing is its colour, filled before the paint unless transparent.
  if (personnalise) CustomDraw(ClientRect(), cdPrePaint);
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TToolButton*>(Controls(i)); bouton && bouton->Visible()) DessinerBouton(*bouton);
}

void TToolBar::DessinerBouton(TToolButton& AButton) {
  const TCustomDrawState etat = EtatBouton(AButton);
  TTBCustomDrawFlags drapeaux;
  TCanvas& c = Canvas();
  c.SetFont(Font());
  // True means the button is done. Otherwise the drawing below goes on, with the flags the
  // descendant may have set.
  if (IsCustomDrawn() && CustomDrawButton(AButton, etat, drapeaux)) return;
  // Set again because the custom drawing may have changed the canvas's font.
  c.SetFont(Font());
  TRect r = AButton.BoundsRect();
  // Frame3D shrinks r by the edge it draws; the flat case without an edge shrinks it by hand, so
  // the caption does not jump when the edge appears.
  const bool enfonce = etat.Contient(cdsSelected) || etat.Contient(cdsChecked);
  // Flat buttons show an edge only under the mouse or pressed.
  if (enfonce)
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  else if (!FFlat || etat.Contient(cdsHot))
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  else
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  if (!FShowCaptions || AButton.FCaption.empty()) return;
  // All four sides move by one, which shifts the rectangle without resizing it, so the centred
  // caption moves by exactly one pixel. A button that is Down is shifted as well as a pressed one.
  if (enfonce && !drapeaux.Contient(tbNoOffset)) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
  // A clear brush lets the text be drawn without filling the background behind it.
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(etat.Contient(cdsDisabled) ? clGrayText : clWindowText);
  DrawTextW(c, AButton.FCaption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace orv
