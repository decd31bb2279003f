#include "comm/DeclarerClassesComm.h"

#include "comm/channels/ExceptionsReseau.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "platform/win/Ressources.h"
#include "system/DeclarerClassesSysteme.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesComm();

void DeclarerClassesComm() {
  DeclarerClassesSysteme();
  DeclarerChainesRessources(HInstance(), ChainesRessourcesComm());
  // Each layer's classes, lower layers first.
  DeclarerClasseSerialisable<EExceptionDeconnexionClient>();
  DeclarerClasseSerialisable<EInterruptionAttenteReponse>();
}

}  // namespace orv
