#include "app/console/RolesConsole.h"

namespace orv {

TypeFabriquesRoles FabriquesRolesConsole() { return {}; }

}  // namespace orv
