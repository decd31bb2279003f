#include "import_export/DeclarerClassesImportExport.h"

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesImportExport();

void DeclarerClassesImportExport() { DeclarerChainesRessources(HInstance(), ChainesRessourcesImportExport()); }

}  // namespace orv
