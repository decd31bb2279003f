/*
 * Combines a numeric edit, which alone holds the value, with two buttons that step it. A button
 * click goes through Pas, which writes the new value to the edit and then raises the up or down
 * event with the button as sender. Steps made inside the edit come back through its own events and
 * raise the same two with the whole control as sender. Sizing paths impose the height given by
 * HauteurSaisie, and Placer then shares the area between the children.
 */
#include "ui/inputs/KBSpinEdit.h"

#include <algorithm>
#include <cmath>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {
// The dark grey of the theme's grey table, the same in both themes.
constexpr TColor kCadre = 0x4B4B4B;
}  // namespace

// --- TKBSpinNumericEdit ---

TKBSpinNumericEdit::TKBSpinNumericEdit(TComponent* AOwner, TKBSpinEdit& ASpin) : TKBNumericEdit(AOwner), FSpin(ASpin) {}

void TKBSpinNumericEdit::TraiterToucheAvant(Word& AKey, TShiftState AShift) {
  if (AKey == VK_ESCAPE || AKey == VK_RETURN || AKey == VK_TAB) {
    // Taken before the call because ToucheSpeciale may destroy this edit. Once the token has
    // expired no member may be touched, and a key set to 0 counts as consumed, so the base never
    // sees it.
    const std::weak_ptr<const bool> vie = JetonVie();
    FSpin.ToucheSpeciale(AKey);
    if (vie.expired() || AKey == 0) return;
  }
  TKBNumericEdit::TraiterToucheAvant(AKey, AShift);
}

// --- TKBSpinEdit ---

TKBSpinEdit::TKBSpinEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAutoSize(false);
  PreparerControleStandard(this, TStyleElements{seClient, seBorder});
  TControlStyle style = ControlStyle();
  style.Exclure(csAcceptsControls);
  style.Inclure(csFixedHeight);
  SetControlStyle(style);
  SetTabStop(false);

  FEdit = new TKBSpinNumericEdit(this, *this);
  FEdit->SetParent(this);
  FEdit->SetTabStop(true);
  FEdit->SetTabOrder(0);
  // The forwarders look up the public event when they fire, so a handler assigned after
  // construction still works.
  FEdit->OnChange = [this](TComponent& ASender) {
    if (OnChange) OnChange(ASender);
  };
  FEdit->OnEnter = [this](TComponent& ASender) {
    if (OnEditEnter) OnEditEnter(ASender);
  };
  FEdit->OnExit = [this](TComponent& ASender) {
    if (OnEditExit) OnEditExit(ASender);
  };
  FEdit->OnKeyDown = [this](TComponent& ASender, Word& AKey, TShiftState AShift) {
    if (OnEditKeyDown) OnEditKeyDown(ASender, AKey, AShift);
  };
  FEdit->OnKeyPress = [this](TComponent& ASender, char16_t& AKey) {
    if (OnEditKeyPress) OnEditKeyPress(ASender, AKey);
  };
  FEdit->OnKeyUp = [this](TComponent& ASender, Word& AKey, TShiftState AShift) {
    if (OnEditKeyUp) OnEditKeyUp(ASender, AKey, AShift);
  };
  FEdit->OnValueUp = [this](TComponent&) {
    if (OnUpButtonClick) OnUpButtonClick(*this);
  };
  FEdit->OnValueDown = [this](TComponent&) {
    if (OnDownButtonClick) OnDownButtonClick(*this);
  };

  FBoutonHaut = CreerBouton(C_icon_chevron_up);
  FBoutonBas = CreerBouton(C_icon_chevron_down);
  Placer();
}

// Both buttons share Pas as their click handler, which tells them apart by address.
TFlatHelper* TKBSpinEdit::CreerBouton(TypeCodeChar ACode) {
  auto* bouton = new TFlatHelper(this);
  bouton->DefinirPicto(ACode, clNone);
  bouton->SetAutosize(false);
  bouton->SetParent(this);
  bouton->SetTabStop(false);
  bouton->SetPiktFontRatio(rGrand);
  bouton->SetAutoRepeat(true);
  bouton->SetDrawButtonFace(false);
  // The button makes a click of the second press of a double click itself:
  // a double click steps twice through OnClick alone.
  bouton->OnClick = [this](TComponent& ASender) { Pas(ASender); };
  return bouton;
}

void TKBSpinEdit::Placer() {
  // A resize during construction does nothing until all three children exist; the constructor then
  // calls this itself.
  if (!FEdit || !FBoutonHaut || !FBoutonBas) return;
  const int h = Height();
  // At 60 x 20, b is 15: the edit takes 45 pixels, and the buttons, 14 x 9 each, sit at x 45, y 1
  // and y 10. That leaves one pixel free for the frame at the top, right and bottom.
  const int b = h * 3 / 4;
  const int largeur = std::max(0, b - 1);
  const int hauteur = std::max(0, h / 2 - 1);
  FBoutonHaut->SetBounds(Width() - b, 1, largeur, hauteur);
  FBoutonBas->SetBounds(Width() - b, h - h / 2, largeur, hauteur);
  FEdit->SetBounds(0, 0, std::max(0, Width() - b), FEdit->Height());
}

void TKBSpinEdit::Pas(TComponent& ABouton) {
  // Setting the value can run the owner's OnChange, which may destroy this control.
  const std::weak_ptr<const bool> vie = JetonVie();
  const bool haut = &ABouton == FBoutonHaut;
  // Kept to compare with what the edit accepts: from 95 by 10 with a maximum of 100, 105 is asked
  // but 100 held, so no step event follows.
  const double demandee = FEdit->Value() + (haut ? FEdit->Increment : -FEdit->Increment);
  const int curseur = FEdit->HandleAllocated() ? FEdit->SelStart() : 0;
  FEdit->SetValue(demandee);
  if (vie.expired()) return;
  // The new text can be shorter: going from 10 to 9, a caret at 2 moves to 1.
  if (FEdit->HandleAllocated()) FEdit->SetSelStart(std::min(curseur, static_cast<int>(FEdit->Text().size())));
  // A value the bounds clamped was not stepped. The comparison forgives
  // what the decimal writing of a binary fraction changes.
  if (std::abs(FEdit->Value() - demandee) > 1e-9 * std::max(1.0, std::abs(demandee))) return;
  const TNotifyEvent& evenement = haut ? OnUpButtonClick : OnDownButtonClick;
  if (evenement) evenement(ABouton);
}

void TKBSpinEdit::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kCadre);
  canvas.FrameRect(ClientRect());
}

void TKBSpinEdit::Resize() {
  TCustomControl::Resize();
  Placer();
}

void TKBSpinEdit::ChangeScale(int AM, int AD) {
  TCustomControl::ChangeScale(AM, AD);
  // Scaling the old height need not give the input height, so it is set again before the layout.
  SetHeight(HauteurSaisie(this));
  Placer();
}

bool TKBSpinEdit::CanResize(int& AWidth, int& AHeight) {
  const bool accepte = TCustomControl::CanResize(AWidth, AHeight);
  // Whatever height is proposed gets replaced; only the width stays negotiable.
  AHeight = HauteurSaisie(this);
  return accepte;
}

bool TKBSpinEdit::CanAutoSize(int& AWidth, int& AHeight) {
  const bool accepte = TCustomControl::CanAutoSize(AWidth, AHeight);
  AHeight = HauteurSaisie(this);
  return accepte;
}

void TKBSpinEdit::CreateWnd() {
  TCustomControl::CreateWnd();
  SetHeight(HauteurSaisie(this));
  InitialiserPoliceGras(&FEdit->Font(), GetCouleurTexte(true));
  Placer();
}

void TKBSpinEdit::FocusRecu() {
  TCustomControl::FocusRecu();
  // The control is no tab stop, but focus given to it directly must still reach the edit.
  DonnerFocus(FEdit);
}

void TKBSpinEdit::EnabledChanged() {
  TCustomControl::EnabledChanged();
  FBoutonHaut->SetEnabled(Enabled());
  FBoutonBas->SetEnabled(Enabled());
  FEdit->SetEnabled(Enabled());
}

}  // namespace orv
