// The identifier of a data server or of one of its remote servers, shown read-only and copied to
// the clipboard (the "GUID" window), read from the users base of the administered entity. With
// the structure spy on, it comes as the switch that opens that server in the spy. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

class TGestionServeurAdministre;
class TXiServeurDonnees;
class TXiServeurSecondaire;

// ATexte when not empty; otherwise the GUID of the remote server ANumeroServeurSecondaire when
// that is not 0, else of the data server ANumeroServeurDonnees (empty when a table or the record
// is missing). With the structure spy on, a text found becomes -Serveur "<text>".
String TexteGuidServeur(const TXiServeurDonnees* AServeursDonnees, const TXiServeurSecondaire* ASecondaires,
                        uint32_t ANumeroServeurDonnees, uint32_t ANumeroServeurSecondaire, StringView ATexte);

// Shows that text under the title "GUID", the tables read from AEntite's users base (none when
// the entity has no loaded base).
void AfficherGuidServeur(TGestionServeurAdministre* AEntite, uint32_t ANumeroServeurDonnees,
                         uint32_t ANumeroServeurSecondaire, StringView ATexte);

}  // namespace orv
