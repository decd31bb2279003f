#include "platform/loop/BouclePrincipale.h"

#include <atomic>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// Atomic: other threads read it to post their results to the GUI thread.
std::atomic<TBoucleMessages*> gBouclePrincipale{nullptr};

}  // namespace

TBoucleMessages* BouclePrincipale() { return gBouclePrincipale.load(std::memory_order_acquire); }

TEnregistrementBouclePrincipale::TEnregistrementBouclePrincipale(TBoucleMessages& ABoucle)
    : FPrecedente(gBouclePrincipale.load(std::memory_order_acquire)) {
  if (FPrecedente && FPrecedente != &ABoucle)
    throw EInvalidOperation(u"Une autre boucle de messages est déjà la boucle principale");
  gBouclePrincipale.store(&ABoucle, std::memory_order_release);
}

TEnregistrementBouclePrincipale::~TEnregistrementBouclePrincipale() {
  gBouclePrincipale.store(FPrecedente, std::memory_order_release);
}

}  // namespace orv
