// The creation of the first super-administrator of a users base that has none: a name, a first
// name, a login and a password typed twice under the server's password policy, whose rules show
// beside the fields. The login to a data server opens it (IFormulaireCreationUtilisateurAS) and
// sends what was typed; a refusal by the server opens it again with the values typed. The password
// may equal neither the names nor the login. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/ServiceASAuthentification.h"
#include "system/crypto/Offuscation.h"
#include "ui/forms/KBSkinForm.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

class IInformationApplication;
class TKBButton;
class TKBEdit;
class TKBEditPassword;
class TKBLabel;
class TKBSkinPanel;
class TLabelLienPolitiqueMdP;
class TViewerContraintesMDP;

class TFicheCreationNouvelUtilisateur : public TKBSkinForm {
public:
  explicit TFicheCreationNouvelUtilisateur(TComponent* AOwner);

  TKBSkinPanel* PanelMotDePasse = nullptr;
  TKBLabel* LabelExplication = nullptr;
  TKBLabel* LabelNom = nullptr;
  TKBEdit* EditNom = nullptr;
  TKBLabel* LabelPrenom = nullptr;
  TKBEdit* EditPrenom = nullptr;
  TKBLabel* LabelLogin = nullptr;
  TKBEdit* EditLogin = nullptr;
  TKBLabel* LblMotDePasse = nullptr;
  TKBEditPassword* EditMotDePasse = nullptr;
  TKBLabel* LblConfirmationMDP = nullptr;
  TKBEditPassword* EditMotDePasseConf = nullptr;
  TKBSkinPanel* PanelMessages = nullptr;
  TKBSkinPanel* PanelBouton = nullptr;
  TKBButton* BtnCancel = nullptr;
  TKBButton* BtnOK = nullptr;

  // The policy, the explanation (hidden when empty) and the service of the policy link.
  void Preparer(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin, StringView AExplication,
                const Ref<IInformationApplication>& AInformation);

  TViewerContraintesMDP* Viewer() const { return FViewer; }

  void FormShow();
  void EditChange();
  void BtnOKClick();

protected:
  // The first field takes the focus the first time the window is active.
  void Activate() override;

private:
  bool FFocusDonne = false;
  int32_t FTailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse FOptions;
  TViewerContraintesMDP* FViewer = nullptr;
  TLabelLienPolitiqueMdP* FLabelPolitique = nullptr;
};

// Modal. ANom, APrenom, ALogin and AMotDePasse come in as the fields' first values; on OK: true and
// the trimmed values typed; otherwise false and the values as they were. An empty caption is
// "Création du premier superadministrateur".
bool SaisirPremierSuperAdministrateur(StringView ACaption, StringView AExplication,
                                      TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                      const Ref<IInformationApplication>& AInformation, String& ANom, String& APrenom,
                                      TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse);

class TFormulaireCreationUtilisateurAS : public TObjetInterfacable, public IFormulaireCreationUtilisateurAS {
  ORV_CLASSE(TFormulaireCreationUtilisateurAS, TObjetInterfacable, IFormulaireCreationUtilisateurAS)
public:
  TFormulaireCreationUtilisateurAS() : TObjetInterfacable(true) {}
  bool SaisirUtilisateur(StringView ATitre, StringView AExplication, TypeOptionsGenerationMotDePasse AOptionsMotDePasse,
                         int32_t ATailleMinMotDePasse, const Ref<IInformationApplication>& AInformationApplication,
                         String& ANom, String& APrenom, String& ALogin, String& AMotDePasse) override;
};

}  // namespace orv
