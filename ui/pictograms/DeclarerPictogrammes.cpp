#include "ui/pictograms/DeclarerPictogrammes.h"

#include <memory>

#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (orv_ressources_integrees in ui/CMakeLists.txt).
std::span<const TRessourceIntegree> RessourcesPictogrammes();

namespace {

// Freed when the program ends.
std::unique_ptr<TypeListeCodesPikt> ListeCodesPiktDemarrage;

}  // namespace

void DeclarerPictogrammes() {
  DeclarerRessourcesModule(HInstance(), RessourcesPictogrammes());
  if (!ListeCodesPiktDemarrage) ListeCodesPiktDemarrage = CreerListeCodesPikt();
}

const TypeListeCodesPikt* ListeCodesPikt() { return ListeCodesPiktDemarrage.get(); }

}  // namespace orv
