// The dialog "Paramètres du serveur SMTP": the SMTP settings frame with Valider and Annuler, opened
// by the server's e-mail configuration and by the workstation's e-mail parameters. The caller shows
// it modally and reads GetConfigSmtp after OK. GUI thread only.
#pragma once

#include "screens/parametres/FrameParametresMessagerie.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBSkinPanel;

class TFicheConfigurationSmtp : public TKBSkinForm {
public:
  TFicheConfigurationSmtp(TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
                          const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                          const TypeParametresSmtp& AParametres);

  TFrameParametresMessagerie* Frame = nullptr;
  TKBSkinPanel* pnlBoutons = nullptr;
  TKBButton* btnAnnuler = nullptr;
  TKBButton* btnValider = nullptr;

  TypeConfigSmtp GetConfigSmtp();

  // OK only once the frame's mandatory fields are there; the dialog stays open otherwise.
  void btnValiderClick();
};

}  // namespace orv
