#include "database/DeclarerClassesBaseDonnees.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesBaseDonnees();

void DeclarerClassesBaseDonnees() { DeclarerChainesRessources(HInstance(), ChainesRessourcesBaseDonnees()); }

}  // namespace orv
