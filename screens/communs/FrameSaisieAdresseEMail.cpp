/*
 * Stacks a wrapped prompt over one edit box and returns the typed text to the host. The
 * constructor only gives a starting size; the controls are created in ApresCreation, so
 * SetAdresse, GetAdresse and Disposer need it to have run. When the frame becomes visible, the box
 * takes the focus.
 */
#include "screens/communs/FrameSaisieAdresseEMail.h"

#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/dialogs/Chaines_AdresseEmail.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

constexpr int kRetrait = 23;

}  // namespace

TFrameSaisieAdresseEMail::TFrameSaisieAdresseEMail(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, 473, 78);
}

void TFrameSaisieAdresseEMail::ApresCreation() {
  lblSaisieAdresse = &CreerLibelleDialogue(*this, *this, LoadResString(RS_SaisieAdressePourTest), 8, 8);
  lblSaisieAdresse->SetWordWrap(true);
  zizSaisieAdresse = &CreerChampDialogue(*this, *this, kRetrait, 30, Width() - kRetrait - 8, 255);
  zizSaisieAdresse->SetAnchors({akLeft, akTop, akRight});
  Disposer();
}

void TFrameSaisieAdresseEMail::Disposer() {
  TRect taille;
  // The order matters: the label's height places the box, whose bottom gives the frame's height.
  // At a width of 473 the text wraps within 457 pixels.
  lblSaisieAdresse->CalculerTailleAuto(taille, Width() - 16, true);
  zizSaisieAdresse->SetTop(lblSaisieAdresse->Top() + lblSaisieAdresse->Height() + lblSaisieAdresse->Margins().Bottom() +
                           zizSaisieAdresse->Margins().Top());
  SetHeight(zizSaisieAdresse->Top() + zizSaisieAdresse->Height() + zizSaisieAdresse->Margins().Bottom());
}

void TFrameSaisieAdresseEMail::SetAdresse(StringView ATexte) {
  if (ATexte.empty()) return;
  zizSaisieAdresse->SetText(ATexte);
  zizSaisieAdresse->Font().SetColor(255);
}

String TFrameSaisieAdresseEMail::GetAdresse() const { return zizSaisieAdresse->Text(); }

void TFrameSaisieAdresseEMail::DoShowingChanged() {
  TKBSkinFrame::DoShowingChanged();
  if (!Showing()) return;
  if (zizSaisieAdresse->CanFocus()) zizSaisieAdresse->SetFocus();
  // Done after the focus, which can select the whole text: a first keystroke would then replace a
  // rejected address instead of correcting it.
  zizSaisieAdresse->SetSelLength(0);
}

}  // namespace orv
