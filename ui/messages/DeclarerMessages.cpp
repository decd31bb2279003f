/*
 * Hands the message strings, as one span, to the resource declaration under the program's instance
 * handle.
 */
#include "ui/messages/DeclarerMessages.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesMessages();

void DeclarerChainesMessages() { DeclarerChainesRessources(HInstance(), ChainesRessourcesMessages()); }

}  // namespace orv
