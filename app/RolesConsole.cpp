/*
 * Fills a table that gives, for a role, the factory of the application object that plays it.
 * Filling the table creates no application: a factory builds one only when it is called, from the
 * parameters handed to it then, and gives the caller sole ownership through a unique_ptr.
 */
#include "app/RolesConsole.h"

#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/coeur/ApplicationAdminServeurPourMaJ.h"
#include "app/coeur/ApplicationFermetureApplicationSoeurs.h"
#include "app/coeur/ApplicationInstallationAdminADistance.h"

namespace orv {

TypeFabriquesRoles FabriquesRolesConsole() {
  TypeFabriquesRoles fabriques;
  fabriques[raMiseAJour] = [](const TypeParametresRole& AParametres) {
    return std::unique_ptr<TApplicationKerbel>(std::make_unique<TApplicationAdminServeurPourMaJ>(
        AParametres.InformationApplication, AParametres.GenreCompatible));
  };
  fabriques[raInstallationAdminADistance] = [](const TypeParametresRole& AParametres) {
    return std::unique_ptr<TApplicationKerbel>(
        std::make_unique<TApplicationInstallationAdminADistance>(AParametres.InformationApplication));
  };
  // The parameter has no name because this application is built without any of the role's
  // parameters.
  fabriques[raFermetureApplicationsSoeurs] = [](const TypeParametresRole&) {
    return std::unique_ptr<TApplicationKerbel>(std::make_unique<TApplicationFermetureApplicationSoeurs>());
  };
  // Of the four factories, only this one passes on the forbidden ports.
  fabriques[raConsole] = [](const TypeParametresRole& AParametres) {
    return std::unique_ptr<TApplicationKerbel>(std::make_unique<TApplicationAdminServeurOV>(
        AParametres.InformationApplication, nullptr, AParametres.PortsInterdits));
  };
  return fabriques;
}

}  // namespace orv
