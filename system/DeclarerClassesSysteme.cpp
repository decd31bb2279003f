/*
 * Hands the build-generated string table to the program's own module, then enters the serialisable
 * AES cipher, the one class registered here.
 */
#include "system/DeclarerClassesSysteme.h"

#include <span>

#include "platform/win/Ressources.h"
#include "system/crypto/Chiffreur.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesSysteme();

void DeclarerClassesSysteme() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesSysteme());
  DeclarerClasseSerialisable<TChiffreurAESSerialisable>();
}

}  // namespace orv
