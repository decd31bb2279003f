#include "platform/vcl/ExtCtrls.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"

namespace orv {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!Application()) throw EInvalidOperation(RS_ControleSansApplication);
  Relancer();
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
  Relancer();
}

void TTimer::Arreter() {
  if (FMinuterie == 0) return;
  if (TApplication* application = Application()) application->Boucle().SupprimerMinuterie(FMinuterie);
  FMinuterie = 0;
}

void TTimer::Relancer() {
  Arreter();
  if (!FEnabled || FInterval == 0) return;
  TApplication* application = Application();
  if (!application) return;
  std::weak_ptr<bool> vivant = FJetonVie;
  FMinuterie = application->Boucle().AjouterMinuterie(
      FInterval,
      [this, vivant] {
        // The handler may free the timer: nothing of it is used afterwards.
        if (!vivant.expired() && OnTimer) OnTimer(*this);
      },
      true);
}

}  // namespace orv
