/*
 * Hands two tables, one of strings and one of embedded resources, to the resource declarations of
 * the running module, HInstance().
 */
#include "ui/wait/DeclarerPatience.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesPatience();
std::span<const TRessourceIntegree> RessourcesPatience();

void DeclarerChainesPatience() { DeclarerChainesRessources(HInstance(), ChainesRessourcesPatience()); }

void DeclarerRessourcesPatience() { DeclarerRessourcesModule(HInstance(), RessourcesPatience()); }

}  // namespace orv
