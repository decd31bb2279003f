/*
 * Registers the skinned menus' resource strings against the program's own module handle.
 */
#include "ui/menus/DeclarerMenus.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesMenus();

void DeclarerChainesMenus() { DeclarerChainesRessources(HInstance(), ChainesRessourcesMenus()); }

}  // namespace orv
