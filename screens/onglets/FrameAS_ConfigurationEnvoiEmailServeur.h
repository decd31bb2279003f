// The tab "Paramètres d'envoi des e-mails" of a data server: the server's e-mail sending frame over
// the entity's e-mail sending service, read again at each of the entity's refreshes, browsing the
// server's own folders and files, its previous year's mails changeable only while the server is
// not in service. GUI thread only.
#pragma once

#include <functional>

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/parametres/FrameConfigurationEnvoiEmailServeur.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

class TFrameASConfigurationEnvoiEmailServeur : public TFrameConfigurationEnvoiEmailServeur {
public:
  using TModificateurs = std::function<TShiftState()>;

  // AEntite outlives the frame; ASessionsHttp and AAttente go to the SMTP settings' window. The
  // archives' place is shown when AAvecArchives and the connected administrator holds the first
  // right on the server. With Shift and Ctrl held (AModificateurs, the keyboard by default) the
  // previous year's panel is shown even when the server's mail store holds mails.
  TFrameASConfigurationEnvoiEmailServeur(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                         const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                                         bool AAvecArchives, const TModificateurs& AModificateurs = nullptr);
  ~TFrameASConfigurationEnvoiEmailServeur() override;

  bool ServeurEnService() override;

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
