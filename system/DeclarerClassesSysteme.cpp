#include "system/DeclarerClassesSysteme.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesSysteme();

void DeclarerClassesSysteme() { DeclarerChainesRessources(HInstance(), ChainesRessourcesSysteme()); }

}  // namespace orv
