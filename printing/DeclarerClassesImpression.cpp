/*
 * Registers the texts of printing and its embedded resources, both in tables generated at build
 * time, under the module handle that HInstance() returns.
 */
#include "printing/DeclarerClassesImpression.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesImpression();
std::span<const TRessourceIntegree> RessourcesImpression();

void DeclarerClassesImpression() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesImpression());
  DeclarerRessourcesModule(HInstance(), RessourcesImpression());
}

}  // namespace orv
