// The one-line text entry the screens open to ask for a name or a short text: a caption, a label,
// the edit and "Valider" / "Annuler", centred on the main form. GUI thread only.
#pragma once

#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEditMask;
class TKBLabel;
class TKBSkinPanel;

class TFicheTexteSkin : public TKBSkinForm {
public:
  explicit TFicheTexteSkin(TComponent* AOwner);

  TKBSkinPanel* PanelTexte;
  TKBLabel* LabelAffecter;
  TKBEditMask* EditTexte;
  TKBSkinPanel* PanelBoutons;
  TKBButton* BtnValider;
  TKBButton* BtnAnnule;

protected:
  void DoShow() override;
  // The first activation gives the focus (the window is not active yet while it shows).
  void Activate() override;

private:
  bool FFocusDonne = false;
};

// Asks for a text of at most ALongueurMax characters; true when validated, ATexte then the text
// typed, trimmed; unchanged otherwise. With AAjusterLargeur the window is as wide as the buttons or
// the label and ALongueurMax "W" need. Not AModifiable: the edit and "Valider" are disabled.
bool SaisirTexte(StringView ATitre, int ALongueurMax, StringView ALibelle, bool AAjusterLargeur, String& ATexte,
                 bool AModifiable);

}  // namespace orv
