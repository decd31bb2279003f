/*
 * Registers the small dialogs' resource strings for the running module, from one table.
 */
#include "ui/dialogs/DeclarerDialogues.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesDialogues();

void DeclarerChainesDialogues() { DeclarerChainesRessources(HInstance(), ChainesRessourcesDialogues()); }

}  // namespace orv
