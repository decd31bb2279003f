// A text shown read-only, already copied to the clipboard when the window opens: how the console
// hands out a server's identifier. GUI thread only.
#pragma once

#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;

class TFicheTexteSansEdition : public TKBSkinForm {
public:
  explicit TFicheTexteSansEdition(TComponent* AOwner);

  TKBEdit* EditTexte;
  TKBButton* BtnAnnuler;
  // Shown, and put in the clipboard, as the window shows.
  String Texte;

protected:
  void DoShow() override;
};

// Shows ATexte under ATitre until "Fermer"; the text is in the clipboard from the window's showing on.
void AfficherTexteSansEdition(StringView ATitre, StringView ATexte);

}  // namespace orv
