/*
 * Shows one administered server's publication settings and keeps them in step with it.
 * ApresCreation subscribes a relay that calls Actualiser at each refresh, then calls Actualiser
 * itself for the first display; the destructor undoes the subscription. Actualiser looks up the
 * publication client anew each time, so it may come or go between two refreshes.
 */
#include "screens/serveurs/FrameAS_ParametresPublication.h"

#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/extensions/GestionASPublicationServeur.h"
#include "screens/communs/RelaisActualisation.h"

namespace orv {

namespace {

Ref<IGestionBaseUtilisateurs> GestionBaseDeEntite(TGestionServeurAdministre& AEntite) {
  // An entity without the users-base extension yields null, which the base frame then receives as
  // its users base.
  const TGestionASBaseUTI* extension = AEntite.Get<TGestionASBaseUTI>();
  return extension ? extension->GestionBaseUtilisateurs() : nullptr;
}

}  // namespace

TFrameOV_ParametresPublicationAS::TFrameOV_ParametresPublicationAS(TComponent* AOwner,
                                                                   TGestionServeurAdministre& AEntite)
    : TFrameParametresPublicationServeurDonnees(AOwner, GestionBaseDeEntite(AEntite)),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {}

void TFrameOV_ParametresPublicationAS::ApresCreation() {
  TFrameParametresPublicationServeurDonnees::ApresCreation();
  SetAlign(alClient);
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  Actualiser();
}

TFrameOV_ParametresPublicationAS::~TFrameOV_ParametresPublicationAS() {
  // The relay's callback captures this frame, so it is unsubscribed and then cut before the
  // frame's members are destroyed.
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

void TFrameOV_ParametresPublicationAS::Actualiser() {
  TGestionASPublicationServeurOV* publication = FEntite.Get<TGestionASPublicationServeurOV>();
  if (publication == nullptr) {
    Afficher(0, kModePublicationArrete);
    return;
  }
  Afficher(publication->GetNumeroServeurDonnees(),
           publication->InfosEtatServeur().Actif ? kModePublicationEnService : kModePublicationLance);
}

TInstanciateurFrameOVParametresPublication::TInstanciateurFrameOVParametresPublication(
    TGestionServeurAdministre& AEntite)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite) {}

TControl* TInstanciateurFrameOVParametresPublication::CreerFrame(TComponent* AOwner) {
  return &Creer<TFrameOV_ParametresPublicationAS>(*AOwner, FServeur);
}

}  // namespace orv
