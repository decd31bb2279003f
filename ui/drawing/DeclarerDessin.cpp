/*
 * Registers the drawing library's string and picture tables under the program's own module handle,
 * one function for each table.
 */
#include "ui/drawing/DeclarerDessin.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesDessin();
std::span<const TRessourceIntegree> RessourcesDessin();

void DeclarerChainesDessin() { DeclarerChainesRessources(HInstance(), ChainesRessourcesDessin()); }

void DeclarerRessourcesDessin() { DeclarerRessourcesModule(HInstance(), RessourcesDessin()); }

}  // namespace orv
