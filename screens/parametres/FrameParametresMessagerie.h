// The frame that edits one SMTP configuration wherever the console sets an SMTP server up: server
// and port, name sent with EHLO, time-out, TLS mode, authentication, and a button that queries the
// server in discovery mode and shows what it offers. It knows nothing of where the settings are
// kept: its caller gives a TypeParametresSmtp and reads GetConfigSmtp back. GUI thread only.
#pragma once

#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/ParametresSmtp.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBFlatBoutonImage;
class TKBEdit;
class TKBGroupBox;
class TKBLabel;
class TKBRadioButton;
class TKBSkinPanel;
class TKBSpinEdit;
class TKBTrackBar;

// The name of the query's trace, in the user's private temporary folder.
inline constexpr StringView kFichierTraceInterrogateurServeur = u"InterrogateurServeur.log";

class TFrameParametresMessagerie : public TKBSkinFrame {
public:
  TFrameParametresMessagerie(TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
                             const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                             const TypeParametresSmtp& AParametres);

  TKBGroupBox* gbServeurSmtp = nullptr;
  TKBLabel* lbServeurSmtp = nullptr;
  TKBEdit* EditSmtp = nullptr;
  TKBLabel* lbPortTcp = nullptr;
  TKBSpinEdit* EditPortSmtp = nullptr;
  TKBButton* btnInterroger = nullptr;
  TKBGroupBox* gbConfig = nullptr;
  TKBLabel* lbNomClient = nullptr;
  TKBEdit* EditNomClient = nullptr;
  TKBLabel* LabelTimeout = nullptr;
  TKBTrackBar* RegletteTimeout = nullptr;
  TKBLabel* LabelValeurTimeout = nullptr;
  TKBCheckBox* cbChiffrement = nullptr;
  TKBSkinPanel* pnChiffrement = nullptr;
  TKBRadioButton* rbTLSExplicite = nullptr;
  TKBRadioButton* rbTLSImplicite = nullptr;
  TKBCheckBox* cbAccepterAnciennesVersionsTLS = nullptr;
  TKBCheckBox* CheckBoxRequiertAuthentification = nullptr;
  TKBSkinPanel* pnAuthentification = nullptr;
  TKBSkinPanel* pnIdentifiant = nullptr;
  TKBLabel* LabelNomCompteSMTP = nullptr;
  TKBEdit* EditNomCompteSMTP = nullptr;
  TKBRadioButton* rbIdMdp = nullptr;
  TKBSkinPanel* pnMotDePasse = nullptr;
  TKBLabel* LabelMotDePasseSMTP = nullptr;
  TKBEdit* EditMotDePasseSMTP = nullptr;
  TKBLabel* lbMdpGMail = nullptr;
  TKBRadioButton* rbOAuth = nullptr;
  TKBSkinPanel* pnOAuth = nullptr;
  TKBLabel* lbOAuth = nullptr;
  TKBFlatBoutonImage* btnOAuth = nullptr;

  // Shows a configuration; an empty login shows the sender's address.
  void Charger(const TypeConfigSmtp& AConfig);
  // Keeps the configuration as the one edited, then shows it.
  void ChargerConfig(const TypeConfigSmtp& AConfig);
  // The controls into the edited configuration (its OAuth settings untouched).
  void Lire();
  TypeConfigSmtp GetConfigSmtp();
  // The mandatory fields, as typed: false, the field focused and the reason shown, when one is
  // missing.
  bool VerifierSaisie();
  void MajVisibilite();

  // Queries the server of the settings typed, in discovery mode, and shows what it offers; with
  // Shift and Ctrl held (nothing else) the session is traced and the trace opened at the end.
  void btnInterrogerClick();
  // Opens the OAuth form on the settings typed; on OK its configuration (tokens included) becomes
  // the edited one. The scenario choice shows for a device grant or with Shift and Ctrl held.
  void btnOAuthClick();

  const TypeParametresSmtp& Parametres() const { return FParametres; }

protected:
  void ApresCreation() override;

private:
  void MajLibelleTimeout();
  void MajLibelleOAuth();

  Ref<IInformationApplication> FInformationApplication;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttente;
  TypeParametresSmtp FParametres;
  String FAdresseExpediteur;
};

}  // namespace orv
