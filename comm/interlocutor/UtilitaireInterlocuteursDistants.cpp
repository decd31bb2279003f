/*
 * Finds on a route the channel whose key must be set, and the interlocutor that is to receive this
 * key, then has the key routed there. ChiffrerCanal and EffacerCleCanal both go through
 * TransmettreCleCanal and turn its false result into an exception.
 */
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"

#include "comm/interlocutor/Chaines_UtilitaireInterlocuteursDistants.h"

namespace orv {

bool EtapeCanalAChiffrer(const Guid& AIdSource, const TypeItineraire& AItineraire, Guid& AIdDestinataire) {
  // The index runs from size - 1 down to 1, so step 0 is only ever looked at as a predecessor, and
  // a route of fewer than two steps gives false.
  for (size_t i = AItineraire.size(); i-- > 1;) {
    if (AItineraire[i].EstInterlocuteur) continue;
    if (AItineraire[i - 1].EstInterlocuteur) return false;
    if (i + 1 == AItineraire.size()) {
      AIdDestinataire = AIdSource;
      return true;
    }
    // For channel, channel, interlocutor B, the scan skips B, stops at index 1 and gives B. Only
    // the first channel met is judged; a refusal does not move on to an earlier one.
    if (!AItineraire[i + 1].EstInterlocuteur) return false;
    AIdDestinataire = AItineraire[i + 1].IDInterlocuteur;
    return true;
  }
  return false;
}

bool ItineraireAvecRole(const TypeItineraire& AItineraire, uint32_t ARoles) {
  // One common bit is enough. A step whose local object is nil is passed over, as it has no roles
  // to ask for.
  for (const TypeInfoEtapeItineraire& etape : AItineraire)
    if (etape.EstInterlocuteur && etape.Interlocuteur && (etape.Interlocuteur->GetRoles() & ARoles) != 0) return true;
  return false;
}

bool TransmettreCleCanal(const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle) {
  const Guid id = AInterlocuteur->GetId();
  const Guid cible = AInterlocuteur->GetIdCible();
  Guid detenteur;
  if (!EtapeCanalAChiffrer(id, AInterlocuteur->GetItineraire(cible), detenteur)) return false;
  AInterlocuteur->RouterCleChiffrement(id, cible, detenteur, ACle);
  return true;
}

void ChiffrerCanal(const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle) {
  if (!TransmettreCleCanal(AInterlocuteur, ACle)) throw Exception(String(RS_CanalAChiffrerNonIdentifie));
}

// Raises like ChiffrerCanal when the route has no suitable channel, so a caller clearing a key
// must expect that exception.
void EffacerCleCanal(const Ref<IInterlocuteur>& AInterlocuteur) { ChiffrerCanal(AInterlocuteur, TBytes()); }

}  // namespace orv
