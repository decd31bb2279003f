// Route operations on the path to a distant interlocutor: which channel of the route carries the
// traffic to encipher and which interlocutor holds its key, whether an interlocutor of some role
// lies on the route, and handing a channel its key (the login client and the administered
// servers do so with the key an authentication answer brought, and clear it otherwise).
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"

namespace orv {

// Scans the steps from the last down to the second for the first channel step: none, or one
// right after an interlocutor, gives false; the last step gives the source AIdSource; a channel
// followed by an interlocutor gives that interlocutor.
bool EtapeCanalAChiffrer(const Guid& AIdSource, const TypeItineraire& AItineraire, Guid& AIdDestinataire);
// True when an interlocutor step's local object has one of the roles ARoles.
bool ItineraireAvecRole(const TypeItineraire& AItineraire, uint32_t ARoles);
// Routes the key material to the holder of the channel towards the interlocutor's target; empty
// material clears the key. Whether it was sent.
bool TransmettreCleCanal(const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle);
// As TransmettreCleCanal, raising "Le canal de communication à chiffrer n'a pas pu être
// identifié." when no channel was found.
void ChiffrerCanal(const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle);
void EffacerCleCanal(const Ref<IInterlocuteur>& AInterlocuteur);

}  // namespace orv
