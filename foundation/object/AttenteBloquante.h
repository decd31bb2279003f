// The blocking waiting handle of worker threads: sleeps on an event between
// checks of the end-of-wait condition; any thread wakes it with Reveiller.
// Also the delay condition, and AttendreDelai built on it.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/SyncObjs.h"

namespace orv {

class TAttenteBloquante : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteBloquante, TObjetInterfacable, IAttente, IReveilThread)
public:
  explicit TAttenteBloquante(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  // IReveilThread: any thread. A wake-up given while nobody waits is kept:
  // the next wait's first sleep returns at once.
  void Reveiller() override { FEvenement.SetEvent(); }
  void ActiverReveilSurInactiviteLongue() override { ++FCompteurActivationsReveilSurInactiviteLongue; }
  void DesactiverReveilSurInactiviteLongue() override { --FCompteurActivationsReveilSurInactiviteLongue; }

  // IAttente: the waiting thread. Nested waits keep the shortest period and
  // give the outer one back when they end.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) override;
  bool EstEnAttente() override { return FCompteurAttentesEnCours > 0; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}

  // The period between checks of the running waits (0: none).
  int64_t DelaiMaxAvantVerif() const { return FDelaiMaxAvantVerif; }
  // How long the next sleep may last at most (0: until woken).
  int64_t DureeSommeil() const;

protected:
  // AAttente false: check again at once; AArret: the application stops. The
  // blocking handle always waits and never stops.
  virtual void EtatAttente(bool& AAttente, bool& AArret);

private:
  std::atomic<int32_t> FCompteurAttentesEnCours{0};
  std::atomic<int32_t> FCompteurActivationsReveilSurInactiviteLongue{0};
  std::atomic<int64_t> FDelaiMaxAvantVerif{0};
  TEvent FEvenement;  // auto-reset
};

// Reached once ADelaiMs have passed on the tick count, or when the
// application stops; stays reached.
class TConditionAttenteDelai : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteDelai, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionAttenteDelai(bool AAutoLiberation, int64_t ADelaiMs);
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  uint64_t FFin;
  bool FAtteinte = false;
};

// Waits ADelaiMs through AAttente (nothing for 0), checking at least every
// APeriodeMs (0: the delay itself); returns early when the application stops.
void AttendreDelai(const Ref<IAttente>& AAttente, int64_t ADelaiMs, int64_t APeriodeMs = 0);

}  // namespace orv
