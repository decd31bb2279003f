/*
 * Registers the resource strings of the inputs under the module handle HInstance returns.
 */
#include "ui/inputs/DeclarerSaisies.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesSaisies();

void DeclarerChainesSaisies() { DeclarerChainesRessources(HInstance(), ChainesRessourcesSaisies()); }

}  // namespace orv
