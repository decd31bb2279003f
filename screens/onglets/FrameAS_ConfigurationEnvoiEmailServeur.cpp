#include "screens/onglets/FrameAS_ConfigurationEnvoiEmailServeur.h"

#include "administration/entites/ServeurAdministre.h"
#include "screens/communs/RelaisActualisation.h"

namespace orv {

namespace {

// The server's e-mail sending service; a server without one fails as any missing service does.
Ref<IServiceConfigurationSMTPServeur> ServiceEnvoiEmailsAS(TGestionServeurAdministre& AEntite) {
  Ref<IServiceConfigurationSMTPServeur> service = ServiceConfigurationSMTPServeur(AEntite);
  if (!service) AEntite.GetService<IServiceConfigurationSMTPServeur>();
  return service;
}

}  // namespace

TFrameASConfigurationEnvoiEmailServeur::TFrameASConfigurationEnvoiEmailServeur(
    TComponent* AOwner, TGestionServeurAdministre& AEntite, const Ref<ISessionsClientsHttp>& ASessionsHttp,
    const Ref<IAttente>& AAttente)
    : TFrameConfigurationEnvoiEmailServeur(AOwner, AEntite.InformationApplication(), ASessionsHttp, AAttente,
                                           ServiceEnvoiEmailsAS(AEntite)),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  SetAlign(alClient);
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
}

TFrameASConfigurationEnvoiEmailServeur::~TFrameASConfigurationEnvoiEmailServeur() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

TInstanciateurFrameConfigurationEnvoiEmailServeurOV::TInstanciateurFrameConfigurationEnvoiEmailServeurOV(
    TGestionServeurAdministre& AEntite, const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite), FSessionsHttp(ASessionsHttp), FAttente(AAttente) {}

TControl* TInstanciateurFrameConfigurationEnvoiEmailServeurOV::CreerFrame(TComponent* AOwner) {
  return &Creer<TFrameASConfigurationEnvoiEmailServeur>(*AOwner, FServeur, FSessionsHttp, FAttente);
}

}  // namespace orv
