// The fake data server's publication service, as a console drives it: putting its planning in
// service refuses first with the base's place on a network drive (an error that lets the console
// skip that check), and, once the console skips it, tells the consoles that a backup failed on the
// way and puts the planning in service; taking it out of service refuses while the console checks
// for connected clients. It counts AClients connected clients. Each call is written to the standard output as
// "publication <method> <arguments>" before it answers.
#pragma once

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"

namespace orv {

// Registers the service in AListe, and its notification among those AInterlocuteur sends to every
// console.
void PublierServiceASPublicationServeurFaux(TListeProxiesServicesInvocables& AListe,
                                            TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                            const Ref<IInterlocuteur>& AInterlocuteur, int AClients = 0);

}  // namespace orv
