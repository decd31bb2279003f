/*
 * Hands the skin layer's string table and embedded resources to the platform layer, both under the
 * module's own instance handle.
 */
#include "ui/skin/DeclarerSkin.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesSkin();
std::span<const TRessourceIntegree> RessourcesSkin();

void DeclarerClassesSkin() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesSkin());
  DeclarerRessourcesModule(HInstance(), RessourcesSkin());
}

}  // namespace orv
