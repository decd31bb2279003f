// The users import that the network controller's client gives to its users tab: the users import
// whose format files are chosen through the controller client's own chooser (always one of this
// workstation, read-only and existing files), and the factory the import windows register so that
// the controller client can make it. GUI thread only.
#pragma once

#include "import_export/fenetres/GestionImportUtilisateurs.h"

namespace orv {

class TGestionServeurAdministreClientControleurServeurOV;

class TGestionImportUtilisateursAS : public TGestionImportUtilisateurs {
  ORV_CLASSE(TGestionImportUtilisateursAS, TGestionImportUtilisateurs)
public:
  // AEntite is borrowed: it owns the tab that holds this object.
  TGestionImportUtilisateursAS(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                               const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                               const Ref<IInfosPublicationEnCours>& APublication,
                               TGestionServeurAdministreClientControleurServeurOV* AEntite);

  Ref<IGUIChoixFichier> CreerChoixFichierFormat() override;

private:
  TGestionServeurAdministreClientControleurServeurOV* FEntite;
};

// Registers the factory of the controller client's users import in the application's extension
// dictionary (nothing when one is there already); answers whether this call registered it.
bool EnregistrerFabriqueGestionImportUtilisateurs();
void RetirerFabriqueGestionImportUtilisateurs();

}  // namespace orv
