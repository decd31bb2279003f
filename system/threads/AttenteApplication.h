// The GUI thread's waiting handle: a long operation started on the GUI thread
// (opening a channel, a remote call, a service that starts) waits through it
// while the windows stay alive. Each wait runs nested turns of the thread's
// message loop (posted tasks, timers, watched descriptors and, when idle, the
// idle application services) and asks its condition after each of them, with
// the loop's end as the application's stop. The console's Qt-driven loop
// and the headless roles use the same object: the loop's pilot decides how a
// turn blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/loop/BoucleMessages.h"

namespace orv {

class TEvent;

class TAttenteApplicationVcl : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteApplicationVcl, TObjetInterfacable, IAttente, IReveilThread)
public:
  // ABoucle: the GUI thread's loop, which outlives this object. Installs the
  // loop's idle hook, which runs the idle application services.
  TAttenteApplicationVcl(bool AAutoLiberation, TBoucleMessages& ABoucle);
  ~TAttenteApplicationVcl() override;

  // IReveilThread: any thread.
  void Reveiller() override;
  // While at least one request is counted, the loop wakes at least every
  // LongueInactiviteMs, in a wait or not, so that idle services run.
  void ActiverReveilSurInactiviteLongue() override;
  void DesactiverReveilSurInactiviteLongue() override;

  // IAttente: the loop's thread. Nested waits keep the shortest non-zero
  // period and give the outer one back when they end.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) override;
  bool EstEnAttente() override { return FCompteurAttentesEnCours > 0; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}

  int64_t DelaiMaxAvantVerif() const { return FDelaiMaxAvantVerif; }
  bool ReveilSurInactiviteLongueActif() const { return FCompteurActivationsReveilSurInactiviteLongue > 0; }
  // The period of the wake-up timer in ms; 0 when it is stopped.
  int64_t Intervalle() const { return FIntervalle; }

private:
  // On the loop's thread. The one wake-up timer: stopped once the loop has
  // ended; the running waits' shortest period when nobody asked for the
  // periodic wake-up; otherwise that period capped at LongueInactiviteMs, or
  // LongueInactiviteMs without one.
  void RecalculerIntervalle();
  // After the loop's end, for a condition that does not accept the stop: the
  // loop runs no more turns, so what is ready is run here, then the idle
  // services, then a short sleep.
  void TourApresArret();

  TBoucleMessages& FBoucle;
  std::atomic<int32_t> FCompteurAttentesEnCours{0};
  std::atomic<int32_t> FCompteurActivationsReveilSurInactiviteLongue{0};
  int64_t FDelaiMaxAvantVerif = 0;
  int64_t FIntervalle = 0;
  // The timer does nothing: its turn is what makes a waiting loop ask again and run the idle
  // services. 0: none.
  TBoucleMessages::IdMinuterie FMinuterie = 0;
  std::unique_ptr<TEvent> FEvenement;  // auto-reset; only slept on once the loop has ended
};

}  // namespace orv
