/*
 * Registers the spelling resource strings under the module instance, so that later LoadResString
 * calls find them.
 */
#include "ui/spelling/DeclarerOrthographe.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesOrthographe();

void DeclarerChainesOrthographe() { DeclarerChainesRessources(HInstance(), ChainesRessourcesOrthographe()); }

}  // namespace orv
