// The choice of a user's status in the users screens: a modal selection window of three rows
// ("Superadministrateur", "Administrateur de base", "Utilisateur"), each with its pictogram and
// hint. The status is exchanged as the ordinal of the user function that stands for it: 6 for a
// super-administrator, 2 for a potential base administrator, 0 for a plain user. GUI thread only.
#pragma once

#include <cstdint>

#include "lists/selection/KBSelecStd.h"

namespace orv {

class TContenuSelecEnumStatutUtilisateur : public TContenuSelecEnum {
  ORV_CLASSE(TContenuSelecEnumStatutUtilisateur, TContenuSelecEnum)
public:
  // The three statuses, their hints and pictograms (in the list's font colour).
  TContenuSelecEnumStatutUtilisateur();
};

// Opens the window on AStatut's row (6: the first, 2: the second, anything else: the third); true
// and AStatut set to 6, 2 or 0 when a row was chosen, false and AStatut unchanged on a cancel.
bool ChoisirStatutUtilisateur(uint8_t& AStatut);

}  // namespace orv
