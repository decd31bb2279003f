// The tab of a data server that says how the server sends its users' e-mails: whether it takes
// that on itself, through the hosting provider's service or its own SMTP server, the sender name
// and address, the allowed domains, the notification mails, the invalid addresses it met and a test
// of the whole chain. Every change is written to the server at once through its e-mail sending
// service; a refresh never overwrites a field being typed. Where the caller asks, it also says where
// the server archives its mail accounts and where it finds the previous year's mails, which can be
// changed only while the server is not in service. GUI thread only.
#pragma once

#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/ParametresSmtp.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/ChoixFichiers.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBCheckBoxGroupBox;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGridPanel;
class TKBGroupBox;
class TKBLabel;
class TKBPanelTitre;
class TKBRadioButton;
class TKBSkinPanel;

// The name of the test's trace, in the user's private temporary folder.
inline constexpr StringView kFichierTraceTestConfigurationEmailServeur = u"TestConfigurationEmailServeur.log";

// What the frame shows besides the sending settings, as a sum. A change of the sending choice is
// always sent at once and the frame read again (kOptionEnvoiEmailImmediat names that, the only way
// this frame works); kOptionEnvoiEmailTitre shows the title; kOptionEnvoiEmailArchives the place
// of the mail accounts' archives.
inline constexpr int kOptionEnvoiEmailImmediat = 1;
inline constexpr int kOptionEnvoiEmailTitre = 2;
inline constexpr int kOptionEnvoiEmailArchives = 4;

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
                                       const Ref<IServiceConfigurationSMTPServeur>& AService,
                                       int AOptions = kOptionEnvoiEmailImmediat | kOptionEnvoiEmailTitre);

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
  TKBGroupBox* grpArchivesBEE = nullptr;
  TKBLabel* LBArchivesBEE = nullptr;
  TKBFlatBoutonImage* BTParcourirArchivesBEE = nullptr;
  TKBGroupBox* PanelAnneePrecedente = nullptr;
  TKBLabel* LBAnneePrecedente = nullptr;
  TKBFlatBoutonImage* BTParcourirAnneePrecedente = nullptr;

  // The choosers of the server's folders (archives) and files (previous year's mails); without one
  // its browse button is hidden.
  void DefinirChoix(const Ref<IGUIChoixRepertoire>& ARepertoire, const Ref<IGUIChoixFichier>& AFichier);
  // The previous year's panel shown even when the server's mail store holds mails.
  void AfficherAnneePrecedenteToujours(bool AToujours) { FAnneePrecedenteToujours = AToujours; }
  // The previous year's panel is enabled only while this answers false.
  virtual bool ServeurEnService() { return true; }

  // Reads the server again, unless an edit box has the focus.
  void Actualiser();
  void Afficher();

  void BTParametresSMTPClick();
  void BTParcourirArchivesBEEClick();
  void BTParcourirAnneePrecedenteClick();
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
  void CreerPanneauxArchives();
  void ActualiserArchives();
  void AfficherArchives();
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
  int FOptions;
  Ref<IGUIChoixRepertoire> FChoixRepertoire;
  Ref<IGUIChoixFichier> FChoixFichier;
  bool FAnneePrecedenteToujours = false;
  // What the server said at the last reload.
  bool FBEEVide = false;
  String FEmplacementArchives;
  String FEmplacementAnneePrecedente;
};

}  // namespace orv
