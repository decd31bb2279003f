// A popup list of suggestions under an editor (the completion list of the
// debugging tools' HTML memo derives from it): it never takes the activation
// nor the focus from its owner's form, so the caret stays in the editor while
// the user clicks in the list; Enter or a double click validates the choice
// (ValiderChoix, given by the descendant), the owner's window moving or
// another application taking the activation hides it. GUI thread only.
#pragma once

#include "platform/vcl/ListBox.h"

namespace orv {

// The private message that validates the choice once the click is over.
inline constexpr unsigned WM_VALIDER_SUGGESTION = 0x2400;

class TSuggestListBox : public TCustomListBox {
public:
  // AOwner, a windowed control (the editor), is the window the list stays
  // tied to; the list is framed, without a task-bar entry, never styled.
  explicit TSuggestListBox(TWinControl* AOwner);

  // Shows the list, without activating it, once its window exists.
  void AfficherSansActiver();
  // Hides a control whose window exists and is shown.
  static void MasquerFenetre(TWinControl* AControle);

  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

protected:
  // The entry chosen (ItemIndex) is validated.
  virtual void ValiderChoix() = 0;

  void ModeAnnule() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void DblClick() override;
};

}  // namespace orv
