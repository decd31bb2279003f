// The login prompt of the console: a login and a password. The controller's connection machine
// drives it without making it modal, through IDialogueVerificationMDP (the factory below is what the
// windows register for it): the login typed goes to the machine obfuscated, the prompt stays
// disabled while the login runs and comes back enabled after a refusal. Logging in to a data
// server, or to a proxy, uses it modally through DemanderLoginEtMotDePasse (IDialogueLoginAS).
// No typed password reaches a trace, a log or a message. GUI thread only.
#pragma once

#include <memory>

#include "administration/controleur/MachineAEtatsClientControleurOV.h"
#include "administration/entites/ServiceASAuthentification.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBEditPassword;
class TKBLabel;
class TKBSkinPanel;

class TDlgVerificationMDP : public TKBSkinForm {
public:
  explicit TDlgVerificationMDP(TComponent* AOwner);

  TKBLabel* LabelExplication = nullptr;
  TKBLabel* LUserName = nullptr;
  TKBEdit* PUserName = nullptr;
  TKBLabel* Label1 = nullptr;
  TKBEditPassword* EditMotDePasse = nullptr;
  TKBSkinPanel* PanelBouton = nullptr;
  TKBButton* BtnCancel = nullptr;
  TKBButton* BtnOK = nullptr;

  // The machine that receives the login (nil: modal use).
  void SetVerificateur(const Ref<IGestionVerificationMDPReseau>& AVerificateur) { FVerificateur = AVerificateur; }
  // The explanation above the fields; hidden when empty.
  void SetExplication(StringView ATexte);

  void AutoriserSaisie();
  void InterdireSaisie();
  // The field focused the next time the prompt shows.
  void AffecterEditInitial(TWinControl* AEdit) { FEditInitial = AEdit; }
  String GetLoginSaisi() const;
  String GetMotDePasseSaisi() const;

  void FormShow();
  void BtnOKClick();
  void BtnCancelClick();
  void PUserNameKeyDown(Word& AKey);

protected:
  // The field to focus takes the focus once the window is active.
  void Activate() override;

private:
  void AjusterHauteur();

  Ref<IGestionVerificationMDPReseau> FVerificateur;
  TWinControl* FEditInitial = nullptr;
};

// The prompt as the controller's machine drives it: made once, shown and hidden, enabled and
// disabled; the window goes with the object.
class TDialogueVerificationMDP : public TObjetInterfacable, public IDialogueVerificationMDP {
  ORV_CLASSE(TDialogueVerificationMDP, TObjetInterfacable, IDialogueVerificationMDP)
public:
  explicit TDialogueVerificationMDP(const Ref<IGestionVerificationMDPReseau>& AVerificateur);
  ~TDialogueVerificationMDP() override;

  void AutoriserSaisie() override;
  void InterdireSaisie() override;
  void Afficher() override;
  void Masquer() override;

  TDlgVerificationMDP& Fiche() const { return *FFiche; }

private:
  std::unique_ptr<TDlgVerificationMDP> FFiche;
};

class TFabriqueDialogueVerificationMDP : public TObjetInterfacable, public IFabriqueDialogueVerificationMDP {
  ORV_CLASSE(TFabriqueDialogueVerificationMDP, TObjetInterfacable, IFabriqueDialogueVerificationMDP)
public:
  TFabriqueDialogueVerificationMDP() : TObjetInterfacable(true) {}
  Ref<IDialogueVerificationMDP> CreerDialogueVerificationMDP(
      const Ref<IGestionVerificationMDPReseau>& AVerificateur) override;
};

// Modal: true when validated, with the login and the password as typed (not trimmed); false and both
// empty otherwise. Each text may be empty: the caption is then "Identification".
bool DemanderLoginEtMotDePasse(StringView ACaption, StringView AExplication, StringView ALoginPropose, String& ALogin,
                               String& AMotDePasse);

class TDialogueLoginAS : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueLoginAS, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueLoginAS() : TObjetInterfacable(true) {}
  bool DemanderLoginEtMotDePasse(StringView ACaption, StringView AMessage, StringView ALoginPropose, String& ALogin,
                                 String& AMotDePasse) override {
    return orv::DemanderLoginEtMotDePasse(ACaption, AMessage, ALoginPropose, ALogin, AMotDePasse);
  }
};

}  // namespace orv
