// The tab "Paramètres d'envoi des e-mails" of a data server: the server's e-mail sending frame over
// the entity's e-mail sending service, read again at each of the entity's refreshes. GUI thread
// only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/parametres/FrameConfigurationEnvoiEmailServeur.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

class TFrameASConfigurationEnvoiEmailServeur : public TFrameConfigurationEnvoiEmailServeur {
public:
  // AEntite outlives the frame; ASessionsHttp and AAttente go to the SMTP settings' window.
  TFrameASConfigurationEnvoiEmailServeur(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                         const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente);
  ~TFrameASConfigurationEnvoiEmailServeur() override;

private:
  TGestionServeurAdministre& FEntite;
  Ref<TRelaisActualisation> FRelais;
};

// Makes the tab's frame.
class TInstanciateurFrameConfigurationEnvoiEmailServeurOV : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameConfigurationEnvoiEmailServeurOV, TInstanciateurFrameAS)
public:
  TInstanciateurFrameConfigurationEnvoiEmailServeurOV(TGestionServeurAdministre& AEntite,
                                                      const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                      const Ref<IAttente>& AAttente);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttente;
};

}  // namespace orv
