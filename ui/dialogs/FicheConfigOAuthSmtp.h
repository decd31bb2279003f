// The OAuth configuration form of the console's SMTP account: which OAuth scenario, which registered
// application (a predefined one, whose client identifier the user never sees, or the user's own),
// the endpoints, the scope and PKCE; and the buttons that obtain tokens, refresh them and send a
// test e-mail. The SMTP settings frame opens it modally on a copy of the parameters it edits and,
// on OK, takes its configuration back (GetConfigOAuth); Cancel drops the tokens it obtained.
//
// The predefined applications exist only for the Microsoft 365 SMTP host, and only once the
// installation's machine settings name that host, the identity platform, the scope's service, the
// ministry's mail domains and the client identifiers (LireApplicationsOAuthPredefinies): nothing of
// them is built into the program. GUI thread only.
#pragma once

#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/ParametresSmtp.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCustomTraceur;
class TKBButton;
class TKBCheckBox;
class TKBEdit;
class TKBEditPassword;
class TKBGroupBox;
class TKBLabel;
class TKBRadioButton;
class TKBSkinPanel;
class TSessionClientsHttp;

// The machine settings (HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme") of the predefined
// applications. The identifiers and the secret hold the storage form of an obfuscated text
// (ValeurHexa); the domains are separated by ";".
inline constexpr StringView kValeurHoteSmtpMicrosoft365 = u"HoteSmtpMicrosoft365";
inline constexpr StringView kValeurHotePlateformeIdentite = u"HotePlateformeIdentiteMicrosoft";
inline constexpr StringView kValeurHoteServiceOutlook = u"HoteServiceOutlook";
inline constexpr StringView kValeurDomainesMinistere = u"DomainesMessagerieMinistere";
inline constexpr StringView kValeurIdClientKerbel = u"IdClientOAuthKerbel";
inline constexpr StringView kValeurIdClientMinistere = u"IdClientOAuthMinistere";
inline constexpr StringView kValeurSecretClientMinistere = u"SecretClientOAuthMinistere";

struct TypeApplicationsOAuthPredefinies {
  String HoteSmtp;  // empty: no predefined application at all
  String HotePlateformeIdentite;
  String HoteServiceOutlook;
  std::vector<String> DomainesMinistere;
  TypeLoginOffusque IdClientKerbel;
  TypeLoginOffusque IdClientMinistere;
  TypeMotDePasseOffusque SecretClientMinistere;

  // The scope of the three predefined configurations.
  String Etendue() const;
  // A configuration of the identity platform (empty paths give empty endpoints).
  TypeConfigOAuthSmtp Config(TypeScenarioOAuth AScenario, StringView ACheminAutorisation, StringView ACheminJeton,
                             StringView ACheminPeripherique, const TypeLoginOffusque& AIdClient,
                             const TypeMotDePasseOffusque& ASecretClient) const;
};

// The settings as they are now; an unreadable one counts as absent.
TypeApplicationsOAuthPredefinies LireApplicationsOAuthPredefinies();

// The address of an online help topic, through the assistance service; empty without it.
String AdresseAideEnLigneOAuth(const Ref<IInformationApplication>& AInformationApplication);

class TFicheConfigOAuthSmtp : public TKBSkinForm {
public:
  // The session and the tracer (may be nil) are borrowed for the form's life. AParametres is copied.
  TFicheConfigOAuthSmtp(TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
                        TSessionClientsHttp& ASessionHttp, const Ref<IAttente>& AAttente,
                        const TypeParametresSmtp& AParametres, StringView AUrlPasserelle, bool AAvecChoixScenario,
                        TCustomTraceur* ATraceur);

  TKBGroupBox* gbScenario = nullptr;
  TKBRadioButton* rbCodeGrant = nullptr;
  TKBRadioButton* rbDeviceGrant = nullptr;
  TKBGroupBox* gbAppPerso = nullptr;
  TKBLabel* lbIdClient = nullptr;
  TKBEdit* edIdClient = nullptr;
  TKBLabel* lbSecretClient = nullptr;
  TKBEditPassword* edSecretClient = nullptr;
  TKBButton* btnVersAppKerbel = nullptr;
  TKBGroupBox* gbAppKerbel = nullptr;
  TKBLabel* lbAppKerbel = nullptr;
  TKBButton* btnVersAppPerso = nullptr;
  TKBSkinPanel* pnPointTermAutorisation = nullptr;
  TKBLabel* lbPointTermAutorisation = nullptr;
  TKBEdit* edPointTermAutorisation = nullptr;
  TKBSkinPanel* pnPointTermPeripherique = nullptr;
  TKBLabel* lbPointTermPeripherique = nullptr;
  TKBEdit* edPointTermPeripherique = nullptr;
  TKBSkinPanel* pnPointTermJeton = nullptr;
  TKBLabel* lbPointTermJeton = nullptr;
  TKBEdit* edPointTermJeton = nullptr;
  TKBSkinPanel* pnEtendue = nullptr;
  TKBLabel* lbEtendue = nullptr;
  TKBEdit* edEtendue = nullptr;
  TKBCheckBox* cbPkce = nullptr;
  TKBSkinPanel* pnInfos = nullptr;
  TKBLabel* lbInfoJetons = nullptr;
  TKBLabel* lbEnSavoirPlus = nullptr;
  TKBSkinPanel* pnBoutons = nullptr;
  TKBButton* btnDemanderJetons = nullptr;
  TKBButton* btnActualiserJetons = nullptr;
  TKBButton* btnTestEMail = nullptr;
  TKBButton* btnAnnuler = nullptr;
  TKBButton* btnValider = nullptr;

  // The controls into the configuration, which is returned (tokens included).
  TypeConfigOAuthSmtp GetConfigOAuth();

  void AfficherConfig(const TypeConfigOAuthSmtp& AConfig, bool AInitial);
  void LireConfig();
  void MajInfosJetons();
  void MajVisibilite();
  void ChoisirScenario(TypeScenarioOAuth AScenario);
  void btnVersAppKerbelClick();
  void btnVersAppPersoClick();
  void btnDemanderJetonsClick();
  void btnActualiserJetonsClick();
  void btnTestEMailClick();
  void lbEnSavoirPlusClick();

  bool AvecAppPredefinie() const { return FAvecAppPredefinie; }
  TypeScenarioOAuth ScenarioCourant() const { return FScenario; }
  // Whether a predefined application exists for a scenario.
  bool AppPredefinieExiste(TypeScenarioOAuth AScenario) const { return FPredefinies[AScenario].Existe; }

private:
  struct TAppPredefinie {
    bool Existe = false;
    TypeConfigOAuthSmtp Config;
  };

  void CreerControles();
  TypeConfigOAuthSmtp& Config() { return FParametres.ConfigSmtp.ConfigOAuth; }

  Ref<IInformationApplication> FInformationApplication;
  TSessionClientsHttp* FSessionHttp;
  Ref<IAttente> FAttente;
  TypeParametresSmtp FParametres;
  bool FAvecChoixScenario;
  bool FAvecAppPredefinie = false;
  String FUrlPasserelle;
  TAppPredefinie FPredefinies[2];
  String FTexteAppPredefinie;
  TypeScenarioOAuth FScenario = soaCodeGrant;
  String FLoginHint;
  TCustomTraceur* FTraceur;
};

}  // namespace orv
