#include "mail/DeclarerClassesMail.h"

#include <span>

#include "comm/DeclarerClassesComm.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesMail();

void DeclarerClassesMail() {
  DeclarerClassesComm();
  DeclarerChainesRessources(HInstance(), ChainesRessourcesMail());
  DeclarerClasseSerialisable<TResultatEnvoiMailServeur>();
  DeclarerClasseSerialisable<TResultatEnvoiCourrier>();
}

}  // namespace orv
