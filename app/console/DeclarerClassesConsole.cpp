#include "app/console/DeclarerClassesConsole.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesConsole();

void DeclarerClassesConsole() { DeclarerChainesRessources(HInstance(), ChainesRessourcesConsole()); }

}  // namespace orv
