#include "ui/drawing/DeclarerDessin.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesDessin();

void DeclarerChainesDessin() { DeclarerChainesRessources(HInstance(), ChainesRessourcesDessin()); }

}  // namespace orv
