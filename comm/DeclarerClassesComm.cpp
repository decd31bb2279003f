#include "comm/DeclarerClassesComm.h"

#include "comm/channels/AbonneCommunication.h"
#include "comm/channels/ExceptionsReseau.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"

namespace orv {

void DeclarerClassesComm() {
  // Each layer's classes, lower layers first.
  DeclarerClasseSerialisable<EExceptionDeconnexionClient>();
  DeclarerInterfaceInvocable<IAbonneCommunication>();
  DeclarerClasseSerialisable<EInterruptionAttenteReponse>();
}

}  // namespace orv
