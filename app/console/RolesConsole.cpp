/*
 * Builds a role table with one factory filled, raFermetureApplicationsSoeurs, which ignores its
 * parameters; the other four entries stay empty and lead to exit code 3.
 */
#include "app/console/RolesConsole.h"

#include "app/console/coeur/ApplicationFermetureApplicationSoeurs.h"

namespace orv {

TypeFabriquesRoles FabriquesRolesConsole() {
  TypeFabriquesRoles fabriques;
  fabriques[raFermetureApplicationsSoeurs] = [](const TypeParametresRole&) {
    return std::unique_ptr<TApplicationKerbel>(std::make_unique<TApplicationFermetureApplicationSoeurs>());
  };
  return fabriques;
}

}  // namespace orv
