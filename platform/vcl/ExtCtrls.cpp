#include "platform/vcl/ExtCtrls.h"

#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!BouclePrincipale()) throw EInvalidOperation(RS_ControleSansApplication);
  Relancer();
}

std::shared_ptr<std::function<void()>> TTimer::CreerAction() {
  std::weak_ptr<bool> vivant = FJetonVie;
  return std::make_shared<std::function<void()>>([this, vivant] {
    if (!vivant.expired()) Echeance();
  });
}

void TTimer::Echeance() {
  // Switched off since it was armed: the loop timer goes now.
  if (!FEnabled) {
    Arreter();
    return;
  }
  if (FDecale) {
    FDecale = false;
    const uint64_t echeance = FDepart + FInterval;
    if (FBoucle->Maintenant() < echeance) {
      FBoucle->DeplacerMinuterie(FMinuterie, echeance);
      return;
    }
  }
  if (!OnTimer) return;
  // The handler may free the timer, and its own copy with it: it runs
  // from a copy, and nothing of the timer is used afterwards.
  TNotifyEvent gestionnaire = OnTimer;
  gestionnaire(*this);
}

TTimer::~TTimer() {
  FJetonVie.reset();
  Arreter();
}

void TTimer::SetInterval(unsigned AInterval) {
  if (AInterval == FInterval) return;
  FInterval = AInterval;
  Relancer();
}

void TTimer::SetEnabled(bool AEnabled) {
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  // Switched off, the loop timer stays armed and does nothing when it falls due but go; switched on
  // again before, the count starts from now on that same loop timer. A timer switched on and off on
  // every idle pass then costs the loop neither a removal nor an arming.
  if (!AEnabled) return;
  if (FMinuterie != 0 && FBoucle == BouclePrincipale()) {
    // Read cheaply: the count may end a few ms off, as a system timer's does.
    FDepart = FBoucle->MaintenantApproche();
    FDecale = true;
    return;
  }
  Relancer();
}

void TTimer::Arreter() {
  if (FMinuterie == 0) return;
  // A timer id means something on its own loop only, and only while that loop
  // is still the main loop: once its runner has ended, the loop may be gone.
  if (FBoucle == BouclePrincipale()) FBoucle->SupprimerMinuterie(FMinuterie, &FAction);
  FBoucle = nullptr;
  FMinuterie = 0;
}

void TTimer::Relancer() {
  Arreter();
  FDecale = false;
  if (!FEnabled || FInterval == 0) return;
  TBoucleMessages* boucle = BouclePrincipale();
  if (!boucle) return;
  // The action goes to the loop while armed and comes back when the timer is stopped; one left
  // with a loop that is gone is built again.
  if (!FAction) FAction = CreerAction();
  FBoucle = boucle;
  FMinuterie = boucle->AjouterMinuterie(FInterval, std::move(FAction), true);
}

std::unique_ptr<TTimer> MinuterieArretee(unsigned AInterval, TNotifyEvent AAction) {
  auto minuterie = std::make_unique<TTimer>(nullptr);
  minuterie->SetEnabled(false);
  minuterie->SetInterval(AInterval);
  minuterie->OnTimer = std::move(AAction);
  return minuterie;
}

}  // namespace orv
