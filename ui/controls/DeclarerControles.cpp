/*
 * Declares the controls' resource strings in the program's own module, in one call.
 */
#include "ui/controls/DeclarerControles.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesControles();

void DeclarerChainesControles() { DeclarerChainesRessources(HInstance(), ChainesRessourcesControles()); }

}  // namespace orv
