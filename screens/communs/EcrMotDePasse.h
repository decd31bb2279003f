// The window in which the administrator connected to a server changes his own password: his login,
// the current password checked against the console's copy of the users base (three wrong attempts,
// counted over the whole session, close it), then the new password twice, checked against the
// policy of administrative users with its rules beside, and sent to the server. The banners reach
// it through EditerMotDePasse (administration/entites/EditionMotDePasse.h). GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/EditionMotDePasse.h"
#include "ui/forms/KBSkinForm.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBEditPassword;
class TKBLabel;
class TKBSkinPanel;
class TLabelLienPolitiqueMdP;
class TViewerContraintesMDP;

class TEcranMotDePasse : public TKBSkinForm {
public:
  explicit TEcranMotDePasse(TComponent* AOwner);

  void SetGestionBase(const Ref<IGestionBaseUtilisateurs>& AGestionBase) { FGestionBase = AGestionBase; }

  void FormShow();
  void ControlerEtatEdition();
  void BValiderClick();
  void PUserNameKeyPress(char16_t& AKey);
  void POldPasswordKeyPress(char16_t& AKey);
  void PNewPasswordKeyPress(char16_t& AKey);
  void PConfirmationKeyPress(char16_t& AKey);

  uint8_t EtatEdition() const { return FEtatEdition; }
  TViewerContraintesMDP* Viewer() const { return FViewer; }
  // The wrong current passwords this session may still type; 0 refuses the window.
  int32_t EssaisRestants() const;

  TKBSkinPanel* Panel3 = nullptr;
  TKBLabel* LUserName = nullptr;
  TKBLabel* LOldPassword = nullptr;
  TKBLabel* LNewPassword = nullptr;
  TKBLabel* LConfirmation = nullptr;
  TKBEdit* PUserName = nullptr;
  TKBEditPassword* POldPassword = nullptr;
  TKBEditPassword* PNewPassword = nullptr;
  TKBEditPassword* PConfirmation = nullptr;
  TKBSkinPanel* PanelMessages = nullptr;
  TKBSkinPanel* Panel4 = nullptr;
  TKBButton* BAnnuler = nullptr;
  TKBButton* BValider = nullptr;

private:
  TBaseXiUTI* Base() const;
  uint32_t UtilisateurConnecte() const;
  bool MotDePasseActuelCorrect() const;
  // Counts one wrong attempt; the remaining ones.
  int32_t CompterEchec();

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  TViewerContraintesMDP* FViewer = nullptr;          // owned by its panel
  TLabelLienPolitiqueMdP* FLienPolitique = nullptr;  // owned by the form
  uint8_t FEtatEdition = 0;
  TypePolitiqueSecurite FPolitique;
  // Used only when the base has no session to keep the count in.
  int32_t FEssaisSansSession = 3;
};

// Creates the window over AGestionBase, shows it modally and frees it. Refused at once (the current
// password message) when the session already used its three attempts.
void EditerMotDePasseAdministrateur(const Ref<IGestionBaseUtilisateurs>& AGestionBase);

// The window as the banners find it.
class TEditeurMotDePasseConsole : public TObjetInterfacable, public IEditeurMotDePasse {
  ORV_CLASSE(TEditeurMotDePasseConsole, TObjetInterfacable, IEditeurMotDePasse)
public:
  TEditeurMotDePasseConsole() : TObjetInterfacable(true) {}
  void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>& AGestionBase) override {
    EditerMotDePasseAdministrateur(AGestionBase);
  }
};

}  // namespace orv
