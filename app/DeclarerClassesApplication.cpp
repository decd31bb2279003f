#include "app/DeclarerClassesApplication.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesApplication();

void DeclarerClassesApplication() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesApplication());
}

}  // namespace orv
