// The tab of a data server that says how the server sends its users' e-mails: whether it takes
// that on itself, through the hosting provider's service or its own SMTP server, the sender name
// and address, the allowed domains, the notification mails, the invalid addresses it met and a test
// of the whole chain. Every change is written to the server at once through its e-mail sending
// service; a refresh never overwrites a field being typed. GUI thread only.
#pragma once

#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/ParametresSmtp.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBCheckBoxGroupBox;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGridPanel;
class TKBLabel;
class TKBPanelTitre;
class TKBRadioButton;
class TKBSkinPanel;

// The name of the test's trace, in the user's private temporary folder.
inline constexpr StringView kFichierTraceTestConfigurationEmailServeur = u"TestConfigurationEmailServeur.log";

// Which fields the server's sending needs are there.
struct TypeEtatsConfigEnvoiEmail {
  bool NomRenseigne = false;
  bool AdresseRenseignee = false;
  bool ConfigSmtpComplete = false;
  bool AdresseCoherente = false;
};

class TFrameConfigurationEnvoiEmailServeur : public TKBSkinFrame {
public:
  TFrameConfigurationEnvoiEmailServeur(TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
                                       const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                                       const Ref<IServiceConfigurationSMTPServeur>& AService);

  TKBPanelTitre* KBPanelTitre1 = nullptr;
  TKBCheckBoxGroupBox* grpConfigSMTP = nullptr;
  TKBSkinPanel* PanelNomExpediteur = nullptr;
  TKBLabel* LBNomExpediteur = nullptr;
  TKBEdit* EditNomExpediteur = nullptr;
  TKBGridPanel* KBGridConf = nullptr;
  TKBRadioButton* RBServiceKerbel = nullptr;
  TKBPanelTitre* PanelPropreSMTP = nullptr;
  TKBButton* btnAdressesIncorrectes = nullptr;
  TKBRadioButton* RBPropreSMTP = nullptr;
  TKBSkinPanel* PanelParametresSMTP = nullptr;
  TKBLabel* LBResumeServeurSMTP = nullptr;
  TKBFlatBoutonImage* BTParametresSMTP = nullptr;
  TKBLabel* lblParamIncomplet = nullptr;
  TKBLabel* LBAdresseExpediteurSMTP = nullptr;
  TKBEdit* EditAdresseExpediteurSMTP = nullptr;
  TKBLabel* LBDomainesAutorises = nullptr;
  TKBEdit* EditDomainesAutorises = nullptr;
  TKBCheckBox* CBDesactivationProtectionDomaine = nullptr;
  TKBCheckBox* CBActivationNotificationEmail = nullptr;
  TKBSkinPanel* PanelTest = nullptr;
  TKBButton* btnTesterEnvoi = nullptr;
  TKBLabel* lblParametresIncomplets = nullptr;

  // Reads the server again, unless an edit box has the focus.
  void Actualiser();
  void Afficher();

  void BTParametresSMTPClick();
  // With Shift and Ctrl held (nothing else) the server's trace of the test is written to a
  // private file and opened.
  void btnTesterEnvoiClick();
  void btnAdressesIncorrectesClick();

  const TypeInfosEnvoiMailServeur& Infos() const { return FInfos; }
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }
  const TypeEtatsConfigEnvoiEmail& Etats() const { return FEtats; }

protected:
  void ApresCreation() override;

private:
  void CreerControles();
  void PlacerSousGrille();
  void MajEtatNom();
  void MajEtatsAdresse();
  void MajEtatConfigSmtp();
  void MajBoutonTest();
  void MajCouleurs();
  void MajTout();
  TypeParametresSmtp ParametresCourants() const;
  // The address the test mail goes to; false when the user gave up.
  bool DemanderAdresseTest(TypeParametresSmtp& AParametres, String& AAdresse);
  String LibelleProduit() const;

  Ref<IInformationApplication> FInformationApplication;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttente;
  Ref<IServiceConfigurationSMTPServeur> FService;
  TypeConfigSmtp FConfigSmtp;
  TypeInfosEnvoiMailServeur FInfos;
  TypeEtatsConfigEnvoiEmail FEtats;
};

}  // namespace orv
