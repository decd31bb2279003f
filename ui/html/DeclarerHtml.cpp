/*
 * Passes the HTML resource strings, with the program's instance handle, to the platform layer.
 */
#include "ui/html/DeclarerHtml.h"

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TChaineRessource> ChainesRessourcesHtml();

void DeclarerChainesHtml() { DeclarerChainesRessources(HInstance(), ChainesRessourcesHtml()); }

}  // namespace orv
