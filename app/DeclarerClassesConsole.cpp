#include "app/DeclarerClassesConsole.h"

#include <span>

#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/serveurov/InstanciateurServeurOV.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesConsole();

void DeclarerClassesConsole() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesConsole());
  // The product's stop refusal travels from its data servers to the console only.
  DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientsConnectesServeurOV>();
  // The product's maker of data-server entities, which the console creates by its class name.
  DeclarerInstanciateurServeursOV();
}

}  // namespace orv
