// The users import of the network controller's users screens: from an LDAP directory, or from a
// text (a file the import asks for, or the clipboard). The import subsystem implements it; the
// controller client hands it to its users frame, which refreshes through the view it passes.
#pragma once

#include "foundation/object/Interface.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class IGestionDroitsFonctionnelsAdmin;
class IGestionNetBaseUtilisateurs;
class TGestionServeurAdministreClientControleurServeurOV;

class IGestionImportUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AFB13A78-5448-42D5-9FDC-0C0C2BC12D52}");
  // AVue is refreshed once users were imported.
  virtual void ImporterLDAP(const Ref<IActualisable>& AVue) = 0;
  // From the clipboard with ADepuisPressePapiers, else from a file the import asks for.
  virtual void ImporterTexte(const Ref<IActualisable>& AVue, bool ADepuisPressePapiers) = 0;

protected:
  ~IGestionImportUtilisateurs() = default;
};

// Makes the users import of the controller client's users tab; registered in the application's
// extension dictionary by the import windows at start. Without it the users screens hide their
// import buttons.
class IFabriqueGestionImportUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3E1F6A52-9C7D-4B08-A2E4-5D7C1B96F0A3}");
  virtual Ref<IGestionImportUtilisateurs> CreerGestionImport(
      TGestionServeurAdministreClientControleurServeurOV& AEntite, const Ref<IGestionNetBaseUtilisateurs>& ABase,
      const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits) = 0;

protected:
  ~IFabriqueGestionImportUtilisateurs() = default;
};

}  // namespace orv
