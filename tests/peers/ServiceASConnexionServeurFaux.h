// The fake data server's own connection to the network controller, as a console drives it: the
// controller's address and port (21200 and no address after a reset), the state of the link, and the
// connection with an administrator's login. A connection without the confirmation that the planning
// may move to this machine is not made: the server asks that question back to the consoles (the
// planning was last started on "A" at 10.0.0.1, this machine is "B" at 10.0.0.2); with it, the
// link is on and connected (with AConnecte, it is so from the start). Each call is written to the
// standard output as "connexion <method> <arguments>" before it answers (the login in clear, never
// the password).
#pragma once

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"

namespace orv {

// Registers the service in AInterlocuteur's list, and its question among the notifications
// AInterlocuteur sends to every console.
void PublierServiceASConnexionServeurFaux(TListeProxiesServicesInvocables& AListe,
                                          TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                          const Ref<IInterlocuteur>& AInterlocuteur, bool AConnecte = false);

}  // namespace orv
