// The small modal window in which the user chooses the language of the program's interface among
// those the translation service knows. The choice is stored for the current user and takes effect
// at the next start; the window says so. Opened by the configuration menu's "Langues ...". GUI
// thread only.
#pragma once

#include <vector>

#include "foundation/translation/ChangementDeLangue.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBComboBox;
class TKBLabel;
class TKBSkinPanel;

class TFicheChoixLangue : public TKBSkinForm {
public:
  // ADefinitions: the languages offered, in order (the active one chosen at opening); ANomApplication:
  // the program named in the explanation.
  TFicheChoixLangue(TComponent* AOwner, TypeDefinitionsLangues ADefinitions, StringView ANomApplication);

  TKBLabel* LabelExplication;
  TKBSkinPanel* PanelBas;
  TKBComboBox* CBLangues;
  TKBSkinPanel* PanelFermer;
  TKBButton* BtnValider;
  TKBButton* BtnAnnuler;

  // Stores the chosen language for the current user and tells that it applies at the next start;
  // nothing without a choice. A write that fails shows its error and keeps the window open.
  void BtnValiderClick();
  void CBLanguesChange();

private:
  TypeDefinitionsLangues FDefinitions;
  String FNomApplication;
};

// Opens the window modally with the translation service's languages and the application's name,
// then frees it.
void ChoisirLangue();

}  // namespace orv
