#include "ui/wait/DeclarerPatience.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesPatience();

void DeclarerChainesPatience() { DeclarerChainesRessources(HInstance(), ChainesRessourcesPatience()); }

}  // namespace orv
