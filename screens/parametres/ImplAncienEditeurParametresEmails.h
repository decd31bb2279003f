// The editor of the workstation's e-mail parameters that the console's windows give the internet
// settings store at start-up: it opens "Paramétrer l'envoi d'e-mails pour ce poste" on the stored
// parameters and hands the edited ones back on Valider. GUI thread only.
#pragma once

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"
#include "mail/settings/StockageParametresInternet.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class TAncienEditeurParametresEmails : public TObjetInterfacable, public IEditeurParametresEMails {
  ORV_CLASSE(TAncienEditeurParametresEmails, TObjetInterfacable, IEditeurParametresEMails)
public:
  TAncienEditeurParametresEmails(bool AAutoLiberation, const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                 const Ref<IInformationApplication>& AInformationApplication,
                                 const Ref<IAttente>& AAttente)
      : TObjetInterfacable(AAutoLiberation),
        FSessionsHttp(ASessionsHttp),
        FInformationApplication(AInformationApplication),
        FAttente(AAttente) {}

  // Modal, owned by the main form; AParametres replaced only on Valider.
  bool Editer(TypeParametresSmtp& AParametres, const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
              uint8_t AOptions, TCustomTraceur* ATraceur, const Ref<IInterface>& AComplement) override;
  bool PeutEditer() override { return true; }

private:
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IAttente> FAttente;
};

}  // namespace orv
