// The configuration menu of this console: which commands show for the
// selected entity (a local server, a server over a socket, the controller
// client, none) and what they open here.
#pragma once

#include "app/fenetres/GestionMenuConfiguration.h"

namespace orv {

class TEntiteAdministrable;

inline constexpr char16_t kSecteurConfigurationComplement[] = u"SecteurConfigurationComplement";

class TGestionMenuConfigurationAdminServeur : public TGestionMenuConfiguration {
public:
  // AEntite: the selected entity, borrowed, nullptr for none.
  TGestionMenuConfigurationAdminServeur(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                        Ref<ISessionsClientsHttp> ASessionsClientsHttp, Ref<IAttente> AAttente,
                                        std::optional<bool> AAdministrateur = std::nullopt);

  // The actions' visibility as at creation, and the complement sector emptied.
  void ReinitialiserVisibilites();

  void Action_GestionProfilMessagerieUpdate() override;
  void Action_AdministrerParametresWindowsUpdate() override;
  void Action_AccederFichiersConfigurationUpdate() override;
  void Action_AProposUpdate() override {}
  void Action_GestionProfilMessagerieExecute() override {}
  // For an action a banner attaches it to: shown while an entity is selected.
  virtual void Action_FaireUneCaptureEcranUpdate(TAction& AAction);

protected:
  TEntiteAdministrable* FEntite;
};

}  // namespace orv
