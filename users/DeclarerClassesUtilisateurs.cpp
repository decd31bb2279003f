#include "users/DeclarerClassesUtilisateurs.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesUtilisateurs();

void DeclarerClassesUtilisateurs() { DeclarerChainesRessources(HInstance(), ChainesRessourcesUtilisateurs()); }

}  // namespace orv
