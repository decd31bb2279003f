/*
 * Answers key-state questions through one process-wide atomic function pointer, null until a query
 * is installed.
 */
#include "platform/rtl/ToucheModificatrice.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<TypeRequeteToucheModificatrice> GRequeteToucheModificatrice{nullptr};
}  // namespace

bool ToucheModificatriceEnfoncee(TypeToucheModificatrice ATouche) {
  // One load serves both the test and the call, so a concurrent swap to null cannot slip between
  // them.
  TypeRequeteToucheModificatrice requete = GRequeteToucheModificatrice.load();
  return requete != nullptr && requete(ATouche);
}

TypeRequeteToucheModificatrice SetRequeteToucheModificatrice(TypeRequeteToucheModificatrice ARequete) {
  return GRequeteToucheModificatrice.exchange(ARequete);
}

}  // namespace orv
