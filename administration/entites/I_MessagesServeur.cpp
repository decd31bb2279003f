/*
 * Registers the server message notification as an invocable interface at start-up.
 */
#include "administration/entites/I_MessagesServeur.h"

namespace orv {

void DeclarerNotificationMessagesServeur() { DeclarerInterfaceInvocable<INotificationMessagesServeur>(); }

}  // namespace orv
