/*
 * Adapts the users import to the controller client: a registered factory makes an import object
 * bound to one entity, and that object asks the entity for its format file chooser. The factory is
 * stored in the extension dictionary under its interface identifier, so it can be found without
 * naming the class that implements it. EnregistrerFabriqueGestionImportUtilisateurs has to run
 * before the factory is looked up.
 */
#include "import_export/fenetres/GestionImportUtilisateursAS.h"

#include "administration/controleur/ClientControleurServeurOV.h"
#include "foundation/object/InterfaceExtensible.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "system/windows/ChoixFichiers.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

namespace {

class TFabriqueGestionImportUtilisateurs : public TObjetInterfacable, public IFabriqueGestionImportUtilisateurs {
  ORV_CLASSE(TFabriqueGestionImportUtilisateurs, TObjetInterfacable, IFabriqueGestionImportUtilisateurs)
public:
  TFabriqueGestionImportUtilisateurs() : TObjetInterfacable(true) {}
  // AEntite is passed on by address and kept as a bare pointer, so it must outlive the object
  // returned. ABase is only rewrapped as its parent interface and still designates the same
  // object.
  Ref<IGestionImportUtilisateurs> CreerGestionImport(TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                     const Ref<IGestionNetBaseUtilisateurs>& ABase,
                                                     const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits) override {
    // The controller publishes no data server: no publication in progress.
    return Ref<IGestionImportUtilisateurs>(
        Creer<TGestionImportUtilisateursAS>(Ref<IGestionBaseUtilisateurs>(ABase.get()), ADroits, nullptr, &AEntite)
            .get());
  }
};

}  // namespace

TGestionImportUtilisateursAS::TGestionImportUtilisateursAS(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                           const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                           const Ref<IInfosPublicationEnCours>& APublication,
                                                           TGestionServeurAdministreClientControleurServeurOV* AEntite)
    : TGestionImportUtilisateurs(AGestionBaseUti, ADroits, APublication), FEntite(AEntite) {}

Ref<IGUIChoixFichier> TGestionImportUtilisateursAS::CreerChoixFichierFormat() {
  // Without an entity the choice falls back on the local chooser of the base class. The factory
  // above always supplies one, so this branch serves an object constructed directly with null.
  if (!FEntite) return TGestionImportUtilisateurs::CreerChoixFichierFormat();
  return FEntite->ChoisirFichier(false, TOpenOptions{ofReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist});
}

bool EnregistrerFabriqueGestionImportUtilisateurs() {
  // An entry already present wins: a second call answers false and leaves the dictionary as it
  // was.
  if (TSingletonDictionnaireExtensions::Connait(IFabriqueGestionImportUtilisateurs::IID)) return false;
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueGestionImportUtilisateurs::IID},
      Ref<IInterface>(Creer<TFabriqueGestionImportUtilisateurs>()->CommeIInterface()));
  return true;
}

// Removes the entry by identifier without checking who put it there, so call it only to undo a
// registration that answered true.
void RetirerFabriqueGestionImportUtilisateurs() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGestionImportUtilisateurs::IID);
}

}  // namespace orv
