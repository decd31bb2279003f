/*
 * Group box that fills its own background and passes changes of its enabled state on to its
 * descendants through a helper object. The second class puts a check box in the place of the
 * title: the caption and checked state live in that check box, while the platform's caption holds
 * only blanks that open a gap in the frame.
 */
#include "ui/controls/KBGroupBox.h"

#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

TKBCustomGroupBox::TKBCustomGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {
  PreparerControleFenetre(this, {seClient, seBorder});
  // The style paints only the frame: the box fills its own background.
  SetStyleElements({seBorder});
  InitialiserPoliceStandard(&Font());
  // The helper exists only from here until the destructor resets it, so the methods that use it
  // test it for null first.
  FTransmetteurActivation = std::make_unique<TKBTransmetteurActivation>(this);
  FGestionActivation = true;
  SetParentFont(false);
  SetParentColor(true);
  Padding().SetBounds(5, 5, 5, 5);
}

TKBCustomGroupBox::~TKBCustomGroupBox() { FTransmetteurActivation.reset(); }

TRect TKBCustomGroupBox::RectangleContenu() {
  TRect r{0, 0, Width(), Height()};
  AdjustClientRect(r);
  return r;
}

// Grows or shrinks the box by the difference between the wanted and the present content height: a
// box 100 high with 75 of content room, asked for 95, becomes 120. With left, right or client
// alignment the height follows the parent, so nothing is done.
void TKBCustomGroupBox::AjusterHauteur(int AHauteurContenu) {
  if (Align() == alLeft || Align() == alRight || Align() == alClient) return;
  const TRect r = RectangleContenu();
  SetBounds(Left(), Top(), Width(), Height() + AHauteurContenu - r.Height());
}

void TKBCustomGroupBox::AjusterHauteurAuContenu() { AjusterHauteur(CalculerTailleContenu(this, false).Y); }

TNotifyEvent TKBCustomGroupBox::GetSurActivation() {
  return FTransmetteurActivation ? FTransmetteurActivation->GetSurActivation() : TNotifyEvent();
}

void TKBCustomGroupBox::SetSurActivation(TNotifyEvent AEvent) {
  if (FTransmetteurActivation) FTransmetteurActivation->SetSurActivation(std::move(AEvent));
}

void TKBCustomGroupBox::MAJActivationDesDescandants(bool AActivation) {
  if (FTransmetteurActivation) FTransmetteurActivation->MAJActivationDesDescandants(AActivation);
}

void TKBCustomGroupBox::EnabledChanged() {
  TCustomGroupBox::EnabledChanged();
  if (FGestionActivation && FTransmetteurActivation) FTransmetteurActivation->MAJActivationDesDescandants(Enabled());
}

void TKBCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomGroupBox::AdjustClientRect(ARect);
  // Tests the platform's caption, not the one a descendant shows: blanks count as a title and keep
  // its row reserved, while an empty caption gives one digit height back to the content.
  if (TCustomGroupBox::Caption().empty()) ARect.Top -= Canvas().TextHeight(u"0");
}

void TKBCustomGroupBox::Paint() {
  Canvas().Brush().SetColor(Color());
  Canvas().Brush().SetStyle(bsSolid);
  // The fill must precede the inherited paint, which would otherwise have its frame covered.
  Canvas().FillRect(ClientRect());
  TCustomGroupBox::Paint();
}

TKBCustomCheckBoxGroupBox::TKBCustomCheckBoxGroupBox(TComponent* AOwner) : TKBCustomGroupBox(AOwner) {
  TCustomGroupBox::SetCaption(u"");
  FCaseTitre = &Creer<TKBCheckBox>(*this);
  FCaseTitre->SetParent(this);
  FCaseTitre->SetCaption(Name());
  FCaseTitre->SetBounds(0, 0, FCaseTitre->Width(), FCaseTitre->Height());
}

TKBCustomCheckBoxGroupBox::~TKBCustomCheckBoxGroupBox() {
  TKBCheckBox* caseTitre = FCaseTitre;
  FCaseTitre = nullptr;
  Liberer(caseTitre);
}

// Read from the check box, since the platform's caption would return the blanks.
const String& TKBCustomCheckBoxGroupBox::Caption() const { return FCaseTitre->Caption(); }

void TKBCustomCheckBoxGroupBox::SetCaption(StringView AValue) {
  FCaseTitre->SetCaption(AValue);
  // The frame's gap: spaces as wide as the check box.
  Canvas().SetFont(Font());
  const int espace = Canvas().TextWidth(u" ");
  // Rounded down: a check box 102 wide with spaces of 4 gives 25 blanks, a gap of 100. A space
  // width of 0 gives no blanks instead of a division by zero.
  const int nombre = espace > 0 ? FCaseTitre->Width() / espace : 0;
  TCustomGroupBox::SetCaption(String(static_cast<size_t>(nombre), u' '));
}

bool TKBCustomCheckBoxGroupBox::CBChecked() const { return FCaseTitre->Checked(); }
void TKBCustomCheckBoxGroupBox::SetCBChecked(bool AValue) { FCaseTitre->SetChecked(AValue); }
TCheckBoxState TKBCustomCheckBoxGroupBox::CBState() const { return FCaseTitre->State(); }
void TKBCustomCheckBoxGroupBox::SetCBState(TCheckBoxState AValue) { FCaseTitre->SetState(AValue); }
bool TKBCustomCheckBoxGroupBox::CBAllowGrayed() const { return FCaseTitre->AllowGrayed(); }
void TKBCustomCheckBoxGroupBox::SetCBAllowGrayed(bool AValue) { FCaseTitre->SetAllowGrayed(AValue); }
// The reference is to the check box's own event, so a handler assigned through it is set directly
// on the check box.
TNotifyEvent& TKBCustomCheckBoxGroupBox::OnCBClick() { return FCaseTitre->OnClick; }

void TKBCustomCheckBoxGroupBox::SetCBCheckedSansEvenement(bool AValue) {
  CocherSansEvenement(*FCaseTitre, AValue);
  Invalidate();
}

}  // namespace orv
