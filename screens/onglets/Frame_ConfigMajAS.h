// The tab "Mise à jour automatique" of a data server: the update settings frame over the server's
// own update client. The frame is the low-level client of its update client: each operation goes
// to the server's update-configuration service, and the server's settings, connection and best
// version are kept between the entity's refreshes. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/parametres/FrameConfigMaj.h"
#include "shell/miseajour/InterfacesSvcMaj.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

class TFrameConfigMajAS : public TFrameConfigMaj {
public:
  // AEntite outlives the frame. AModificateurs and AServices as for the base frame.
  TFrameConfigMajAS(TComponent* AOwner, TGestionServeurAdministre& AEntite, TModificateurs AModificateurs = nullptr,
                    IGestionnaireServices* AServices = nullptr);
  ~TFrameConfigMajAS() override;

  // Reads the server's settings, connection and best version again (nothing while the server
  // offers no update service).
  void Actualiser();

  // The low-level client the frame plays for its update client.
  const Ref<IClientBasNiveauSvcMaj>& ClientBasNiveau() const { return FClientBasNiveau; }

private:
  class TClientBasNiveauServeur;
  friend class TClientBasNiveauServeur;

  // The server's service; raises "Service non recensé" when the server offers none.
  Ref<IServiceASConfigMaj> Service();

  TGestionServeurAdministre& FEntite;
  Ref<TRelaisActualisation> FRelais;
  Ref<IServiceASConfigMaj> FService;
  TypeParamClientSvcMaj FParam;
  bool FConnecte = false;
  TypeVersion FMeilleureVersion;
  Ref<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

// Makes the tab's frame.
class TInstanciateurConfigMajAS : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurConfigMajAS, TInstanciateurFrameAS)
public:
  explicit TInstanciateurConfigMajAS(TGestionServeurAdministre& AEntite);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
};

}  // namespace orv
