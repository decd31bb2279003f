// The console's three providers of assistance actions, one per kind of banner (the remote-servers
// list, the network controller's client, a data server with its base), and the assistance service
// the banners and the journal viewer reach through the extension dictionary: it makes the provider
// of a banner and opens the support mail. GUI thread.
#pragma once

#include "assistance/fenetres/ActionsAssistanceStandard.h"
#include "foundation/object/ObjetInterfacable.h"
#include "ui/controls/ServiceAssistance.h"

namespace orv {

// The knowledge base only.
class TFournisseurActionsAssistanceListeServeursADistance : public TObjetInterfacable,
                                                            public IFournisseurActionsAssistance {
  ORV_CLASSE(TFournisseurActionsAssistanceListeServeursADistance, TObjetInterfacable, IFournisseurActionsAssistance)
public:
  // Raises "Extension non recensée %s" when the waiting service or the HTTP sessions are not
  // registered.
  TFournisseurActionsAssistanceListeServeursADistance(TEntiteAdministrable* AEntite, StringView ANomLogo);

  String GetNomLogo() override { return FNomLogo; }
  TActionsQuestions GetQuestions() override { return {}; }
  TActionsReponses GetReponses() override;
  TActionsServices GetServices() override { return {}; }
  TActionsFooter GetActionsFooter() override { return {}; }

protected:
  String FNomLogo;
  TypeDonneesActionAssistanceCP FDonneesCP;
};

// The knowledge base and the forum; contacting the support and the update download.
class TFournisseurActionsAssistanceAdminServeurOV : public TFournisseurActionsAssistanceListeServeursADistance {
  ORV_CLASSE(TFournisseurActionsAssistanceAdminServeurOV, TFournisseurActionsAssistanceListeServeursADistance)
public:
  TFournisseurActionsAssistanceAdminServeurOV(TEntiteAdministrable* AEntite, StringView ANomLogo);

  TActionsReponses GetReponses() override;
  TActionsServices GetServices() override;

protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesServeur;
};

// As the controller client's, the support mail offering the data server's base.
class TFournisseurActionsAssistanceAdminServeurOVAvecBase : public TFournisseurActionsAssistanceAdminServeurOV {
  ORV_CLASSE(TFournisseurActionsAssistanceAdminServeurOVAvecBase, TFournisseurActionsAssistanceAdminServeurOV)
public:
  using TFournisseurActionsAssistanceAdminServeurOV::TFournisseurActionsAssistanceAdminServeurOV;
  TActionsServices GetServices() override;
};

class TServiceAssistance : public TObjetInterfacable, public IServiceAssistance {
  ORV_CLASSE(TServiceAssistance, TObjetInterfacable, IServiceAssistance)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IFournisseurActionsAssistance> CreerFournisseur(TypeBandeauAssistance ABandeau, TEntiteAdministrable* AEntite,
                                                      const String& ANomLogo) override;
  // The support mail with the caller's attachments, without base.
  void LancerCourrierAssistance(TEntiteAdministrable* AEntite,
                                const TypePiecesJointesCourrierAssistance& APiecesJointes) override;
};

// Registers the assistance service in the application's extension dictionary (start-up, GUI
// thread); a second call changes nothing.
void EnregistrerServiceAssistance();

}  // namespace orv
