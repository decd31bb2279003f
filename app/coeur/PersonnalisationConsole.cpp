/*
 * Resets a display personalisation to its defaults, then loads the two server-removal
 * confirmations, so a caller's own values must be set after Init.
 */
#include "app/coeur/PersonnalisationConsole.h"

#include "app/coeur/Chaines_Coeur.h"

namespace orv {

void TypePersonnalisationAffichage::Init() {
  *this = TypePersonnalisationAffichage{};
  MessageConfirmationSuppressionServeurSansSWin = String(RS_ConfirmationSuppressionServeurSansSWinConsole);
  MessageConfirmationSuppressionServeurAvecSWin = String(RS_ConfirmationSuppressionServeurAvecSWinConsole);
}

}  // namespace orv
