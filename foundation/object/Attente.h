// Waiting without blocking the console: a long operation waits through a
// waiting handle (IAttente) that another thread can wake, that asks an
// end-of-wait condition again at a bounded period, and that ends the wait
// when the application stops. The GUI's handle keeps the windows alive while
// it waits; worker threads use the blocking one (AttenteBloquante.h).
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

// What a waiting loop asks to know whether the wait may end.
class IConditionFinDAttente : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3A396640-40FE-44EA-BF9E-1BBC07562A9B}");
  // AArretApplication: the application is stopping (a condition that accepts
  // the stop answers true then). ATraitementAutorise: the waiter lets the
  // condition do work of its own on this turn (after a wake-up, or when the
  // loop goes idle).
  virtual bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) = 0;
};

// Wakes a waiting thread; callable from any thread.
class IReveilThread : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CB74642F-A9A8-4F0F-ACF7-5F60685BC279}");
  virtual void Reveiller() = 0;
  // Counted requests for a wake-up every LongueInactiviteMs while nothing happens.
  virtual void ActiverReveilSurInactiviteLongue() = 0;
  virtual void DesactiverReveilSurInactiviteLongue() = 0;
};

// The waiting service of a thread (the application's one is registered in
// the process-wide extension dictionary under this identifier).
class IAttente : public IReveilThread {
public:
  static constexpr Guid IID = Guid::Litteral("{6D833844-7B19-415A-8A8E-41181CDF1B18}");
  // Returns once ACondition answers true; asks it at once, then after every
  // wake-up and at least every ADelaiMaxAvantVerif ms (0: no period of the
  // caller's own). Never times out by itself. Nested waits are allowed.
  virtual void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) = 0;
  virtual bool EstEnAttente() = 0;
  // Announces a wait to the user; the token ends it (none for worker threads).
  virtual Ref<IInterface> DebutAttente() = 0;
  virtual void FinAttente(const Ref<IInterface>& AJeton) = 0;
};

inline constexpr int64_t LongueInactiviteMs = 60000;

// The silent abort with which an operation unwinds when it sees the
// application stop: "Arrêt de l'application en cours...".
EAbort CreerExceptionArretApplication();

}  // namespace orv
