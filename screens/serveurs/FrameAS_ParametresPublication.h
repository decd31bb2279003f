// The publication tab ("PARAMETRESCONNEXION") of a data-server entity: the publication frame over
// the entity's users base, shown for the data server the server reports and in the mode its state
// gives (running, or in service), and shown again at each refresh of the entity. Made by its maker
// each time the tab is shown, freed by the main window. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/serveurs/FrameOV_ParametresPublicationServeurDonnees.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

class TFrameOV_ParametresPublicationAS : public TFrameParametresPublicationServeurDonnees {
public:
  // AEntite outlives the frame.
  TFrameOV_ParametresPublicationAS(TComponent* AOwner, TGestionServeurAdministre& AEntite);
  ~TFrameOV_ParametresPublicationAS() override;

  // The number and mode from the entity's publication client: the users-base number of the data
  // server the server reported (0 while the base is not loaded), mode 2 in service, else 1;
  // without the client, number 0 and mode 0.
  void Actualiser() override;

protected:
  void ApresCreation() override;

private:
  TGestionServeurAdministre& FEntite;
  Ref<TRelaisActualisation> FRelais;
};

class TInstanciateurFrameOVParametresPublication : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameOVParametresPublication, TInstanciateurFrameAS)
public:
  explicit TInstanciateurFrameOVParametresPublication(TGestionServeurAdministre& AEntite);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
};

}  // namespace orv
