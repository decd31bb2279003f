#include "app/DeclarerClassesApplication.h"

#include <span>

#include "app/miseajour/ErreursSvcMaj.h"
#include "app/miseajour/EvenementsSvcMaj.h"
#include "app/miseajour/InterfacesSvcMaj.h"
#include "app/options/WrappersOptionsConsole.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesApplication();

void DeclarerClassesApplication() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesApplication());
  DeclarerWrappersOptions();
  DeclarerInterfacesSvcMaj();
  // The update service's errors come just before the journal's event classes.
  DeclarerErreursSvcMaj();
  DeclarerEvenementsSvcMaj();
}

}  // namespace orv
