/*
 * Registers the column chooser's embedded pictures under the module handle HInstance() gives.
 */
#include "lists/colonnes/RessourcesColonnes.h"

#include "platform/win/Ressources.h"

namespace orv {

// Declared here by hand: the table is defined elsewhere, and this signature must match its
// definition.
std::span<const TRessourceIntegree> RessourcesColonnes();

void DeclarerRessourcesColonnes() { DeclarerRessourcesModule(HInstance(), RessourcesColonnes()); }

}  // namespace orv
