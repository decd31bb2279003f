/*
 * Tells whether the controller can be reached and warns the user when it cannot.
 * VerifierControleurConnecte chains the test and the message for callers that only need a yes or
 * no. The lookup is made again at each call, so an answer holds only for that moment.
 */
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"

#include "comm/services/InterlocuteursPublies.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/Chaines_ControleurConnecte.h"
#include "users/connexion/GestionnaireLoginClient.h"

namespace orv {

EControleurDeconnecte::EControleurDeconnecte() : Exception(LoadResString(RS_ControleurDesactive)) {}

bool ControleurConnecte() {
  return static_cast<bool>(TrouverInterlocuteurPublicParRole(cRoleInterlocuteurLogin, cRoleInterlocuteurPublic));
}

void AfficherControleurDesactive() {
  AfficherInformation(LoadResString(RS_ControleurDesactive), LoadResString(RS_TitreModificationImpossibleControleur));
}

bool VerifierControleurConnecte() {
  if (ControleurConnecte()) return true;
  AfficherControleurDesactive();
  return false;
}

}  // namespace orv
