#include "mail/DeclarerClassesMail.h"

#include <span>

#include "comm/DeclarerClassesComm.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesMail();

void DeclarerClassesMail() {
  DeclarerClassesComm();
  DeclarerChainesRessources(HInstance(), ChainesRessourcesMail());
  DeclarerClasseSerialisable<TResultatEnvoiMailServeur>();
  DeclarerClasseSerialisable<TResultatEnvoiCourrier>();
  DeclarerInterfaceInvocable<ICallbackEMail>();
  // The store built from now on refreshes its OAuth tokens.
  DefinirFabriqueServiceActualisationJetonsOAuthSmtp(&CreerServiceActualisationJetonsOAuthSmtp);
}

}  // namespace orv
