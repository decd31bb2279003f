// The window "Paramétrer l'envoi d'e-mails pour ce poste": the sender identity the console signs
// its own e-mails with (support requests, tests), the reply address, copies and blind copies, a
// summary of the workstation's SMTP server with the button that opens the SMTP settings dialog,
// and a test of sending. The workstation parameters editor shows it modally; nothing is written
// before Valider, and then only into the caller's parameters. GUI thread only.
#pragma once

#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/ParametresSmtp.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCustomTraceur;
class TKBButton;
class TKBCheckBox;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGroupBox;
class TKBLabel;
class TKBPanelTitre;
class TKBSkinPanel;

// The name of the test's trace, in the user's private temporary folder.
inline constexpr StringView kFichierTraceTestParametresSmtp = u"TestParametresSmtp.log";

class TFicheParametresInternet : public TKBSkinForm {
public:
  // AOptions: the editor's options (kOptionEditeurMasquerCopieSauvegardeMail hides the keep-a-copy
  // choice). ATraceur (not owned, may be nil) traces the tests.
  TFicheParametresInternet(TComponent* AOwner, const Ref<ISessionsClientsHttp>& ASessionsHttp,
                           const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
                           uint8_t AOptions, TCustomTraceur* ATraceur);

  TKBGroupBox* GroupBoxSmtp = nullptr;
  TKBSkinPanel* PanelUtilisateur = nullptr;
  TKBPanelTitre* PuceParametresUtilisateurs = nullptr;
  TKBSkinPanel* pnlInformationsExpediteur = nullptr;
  TKBLabel* LabelNom = nullptr;
  TKBEdit* EditName = nullptr;
  TKBLabel* LabelEmail = nullptr;
  TKBEdit* EditEmail = nullptr;
  TKBPanelTitre* PuceOptions = nullptr;
  TKBCheckBox* chkCustomReply = nullptr;
  TKBEdit* EditReplyTo = nullptr;
  TKBCheckBox* CBEnCopieCachee = nullptr;
  TKBCheckBox* CBConserverUneCopie = nullptr;
  TKBEdit* EditAdresseDesCopies = nullptr;
  TKBSkinPanel* pnlEnvoiEMails = nullptr;
  TKBPanelTitre* PuceParametresServeurSMTP = nullptr;
  TKBSkinPanel* pnlSMTPServeurAvecApercu = nullptr;
  TKBLabel* lblParamSMTPServeur = nullptr;
  TKBFlatBoutonImage* BtnParamSMTPServeur = nullptr;
  TKBLabel* lblApercuParamSMTPServeur = nullptr;
  TKBSkinPanel* pnlTesterEnvoiMails = nullptr;
  TKBButton* BtnTesterSmtp = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

  void Charger(const TypeParametresSmtp& AParametres);
  void SetGestionnaireMethodeEnvoiEMail(const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) {
    FGestionnaireMethodeEnvoiEMail = AGestionnaire;
  }
  // The parameters as edited: one sender record (the edited one) and the SMTP settings.
  TypeParametresSmtp ParametresCourants() const;
  // The mandatory fields, as typed: false, the field focused and the reason shown, when one is
  // missing.
  bool VerifierSaisie();

  void BtnValiderClick();
  void BtnParamSMTPServeurClick();
  // Tests the parameters on screen; with Shift and Ctrl held (nothing else) the test is traced
  // into a private file opened at the end.
  void BtnTesterSmtpClick();

  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }

protected:
  void DoShow() override;

private:
  void CreerControles();
  void MajApercuSmtp();
  void AjusterHauteurs();

  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IAttente> FAttente;
  Ref<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;
  TCustomTraceur* FTraceur;
  bool FMasquerCopie;
  TypeConfigSmtp FConfigSmtp;
  bool FConfirme = false;
  bool FEnvoyerSurLeServeur = false;
};

}  // namespace orv
