#include "system/DeclarerClassesSysteme.h"

#include "system/crypto/Chiffreur.h"

namespace orv {

void DeclarerClassesSysteme() { DeclarerClasseSerialisable<TChiffreurAESSerialisable>(); }

}  // namespace orv
