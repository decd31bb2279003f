// The small window where the administrator types one password under the policy, with the rules
// beside it marked as the password is typed: the users list opens it to give a chosen password to
// the selected users. The field is masked; its eye shows the password while it is held down.
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "ui/forms/KBSkinForm.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

class IInformationApplication;
class TKBButton;
class TKBEditPassword;
class TKBLabel;
class TKBSkinPanel;
class TLabelLienPolitiqueMdP;
class TViewerContraintesMDP;

class TFicheSaisirMotDePasse : public TKBSkinForm {
public:
  explicit TFicheSaisirMotDePasse(TComponent* AOwner);

  TKBSkinPanel* PanelSaisie = nullptr;
  TKBLabel* LabelAffecter = nullptr;
  TKBEditPassword* EditTexte = nullptr;
  TKBSkinPanel* PanelDroite = nullptr;
  TKBSkinPanel* PanelBoutton = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnule = nullptr;

  // The policy, the field's longest text, the strings the password must differ from (the user's
  // names and login), and the service that gives the policy link its address.
  void Initialiser(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin, int32_t ATailleMax,
                   const std::vector<String>& AChainesInterdites, const Ref<IInformationApplication>& AInformation);
  // The text typed, read after an OK.
  String GetMotDePasse() const;

  TViewerContraintesMDP* Viewer() const { return FViewer; }

  void FormShow();
  void EditTexteChange();
  void BtnValiderClick();

protected:
  // The first field takes the focus the first time the window is active.
  void Activate() override;

private:
  bool FFocusDonne = false;
  void AjusterHauteur();

  TViewerContraintesMDP* FViewer = nullptr;
  TLabelLienPolitiqueMdP* FLabelPolitique = nullptr;
  TypeOptionsGenerationMotDePasse FOptions;
  int32_t FTailleMin = 0;
  std::vector<String> FChainesInterdites;
};

}  // namespace orv
