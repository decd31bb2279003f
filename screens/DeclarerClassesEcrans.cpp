#include "screens/DeclarerClassesEcrans.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesEcransCommuns();

void DeclarerClassesEcrans() { DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransCommuns()); }

}  // namespace orv
