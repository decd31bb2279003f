#include "shell/DeclarerClassesApplication.h"

#include <span>

#include "platform/win/Ressources.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "shell/options/WrappersOptionsConsole.h"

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
