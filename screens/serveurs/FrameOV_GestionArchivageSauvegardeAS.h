// The tab "Sauvegardes et archives" of a data server: the backup and archive settings frame over the
// entity's backup client, the activation boxes in the group titles, the folders browsed with the
// entity's chooser (the server's own files for a server of another machine), and the button that
// opens the list of backups and archives. While the frame exists the backup client follows the
// entity's refreshes, and the frame follows the client. Made by its maker each time the tab is
// shown, freed by the main window. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/serveurs/FicheCPArchivageEtSauvegarde.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

class TFrameOVGestionArchivageSauvegardeAS : public TFicheCPArchivageEtSauvegarde {
public:
  // AEntite outlives the frame.
  TFrameOVGestionArchivageSauvegardeAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                       THorloge AMaintenant = nullptr);
  ~TFrameOVGestionArchivageSauvegardeAS() override;

protected:
  void ApresCreation() override;

private:
  TGestionServeurAdministre& FEntite;
  TGestionASArchivageEtSauvegarde* FGestionArchivage = nullptr;  // the entity's
  Ref<TRelaisActualisation> FRelais;
};

class TInstanciateurFrameOVGestionArchivageEtSauvegarde : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameOVGestionArchivageEtSauvegarde, TInstanciateurFrameAS)
public:
  explicit TInstanciateurFrameOVGestionArchivageEtSauvegarde(TGestionServeurAdministre& AEntite);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
};

}  // namespace orv
