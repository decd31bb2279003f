// The roles this executable builds, as the entry point hands them to the role choice. Each role
// adds its factory here when it is built; until then the role answers that it is not available.
#pragma once

#include "app/coeur/RolesApplication.h"

namespace orv {

TypeFabriquesRoles FabriquesRolesConsole();

}  // namespace orv
