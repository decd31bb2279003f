#include "ui/inputs/KBSuggestListBox.h"

namespace orv {

TSuggestListBox::TSuggestListBox(TWinControl* AOwner) : TCustomListBox(AOwner) {
  SetStyleElements({});
  SetBorderStyle(bsSingle);
  // Shown by its owner when there is something to suggest, never at once.
  SetVisible(false);
  DefinirFenetreSurgissante({osSansActivation, osFenetreOutil}, AOwner);
}

void TSuggestListBox::AfficherSansActiver() {
  if (HandleAllocated()) Show();
}

void TSuggestListBox::MasquerFenetre(TWinControl* AControle) {
  if (AControle && AControle->HandleAllocated() && AControle->Visible()) AControle->Hide();
}

void TSuggestListBox::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  TCustomListBox::MessagePersonnalise(AId, AWParam, ALParam);
  if (AId == WM_VALIDER_SUGGESTION) ValiderChoix();
}

void TSuggestListBox::ModeAnnule() {
  TCustomListBox::ModeAnnule();
  MasquerFenetre(this);
}

void TSuggestListBox::KeyDown(Word& AKey, TShiftState AShift) {
  const bool entree = AKey == VK_RETURN;
  TCustomListBox::KeyDown(AKey, AShift);
  if (entree) PostMessage(*this, WM_VALIDER_SUGGESTION, 0, 0);
}

// Validated after the click's own handling, once the entry under the mouse
// is chosen.
void TSuggestListBox::DblClick() {
  TCustomListBox::DblClick();
  PostMessage(*this, WM_VALIDER_SUGGESTION, 0, 0);
}

}  // namespace orv
