// The one way the console holds a process-wide object (a registry, a cache, a
// list of services): TInstanceGlobale<T>, declared at namespace or class scope.
//
// Lifetime and destruction order:
// - the instance is created on first Obtenir (at most once, whatever the
//   threads), by the factory given to Obtenir or by T's default constructor;
// - it is destroyed only by Liberer (or taken out by Retirer), which the
//   owning class calls from its finaliser: the foundation registers it with
//   TClasseFinalisable at creation time, so instances go in the order of the
//   finaliser phases (early phase at application shutdown, thread phase at a
//   thread's end, late phase at process end; newest first within a phase);
//   a later Obtenir creates a fresh instance;
// - an instance still alive when the process exits is left to the system: no
//   static destructor runs on it, so no singleton is ever used after a static
//   it depends on (a lock, another singleton) has been destroyed.
// The holder itself is constant-initialised and trivially destructible, so it
// can be used from any static initialiser or destructor.
//
// Locks guarding what the instance holds are the owner's business; the holder
// only makes creation and release safe.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace orv {

template <class T>
class TInstanceGlobale {
public:
  constexpr TInstanceGlobale() noexcept = default;
  TInstanceGlobale(const TInstanceGlobale&) = delete;
  TInstanceGlobale& operator=(const TInstanceGlobale&) = delete;

  // The instance; on first call AFabrique() (returning std::unique_ptr<T>)
  // creates it, under the holder's lock. The factory is the place to register
  // the owner's finaliser. It must not use this holder.
  template <class F>
  T& Obtenir(F&& AFabrique) {
    if (T* p = FInstance.load(std::memory_order_acquire)) return *p;
    std::lock_guard garde(FVerrou);
    if (T* p = FInstance.load(std::memory_order_relaxed)) return *p;
    std::unique_ptr<T> nouvelle = std::forward<F>(AFabrique)();
    T* p = nouvelle.release();
    FInstance.store(p, std::memory_order_release);
    return *p;
  }
  T& Obtenir() {
    return Obtenir([] { return std::make_unique<T>(); });
  }

  // The instance if it exists, else nil; never creates it.
  T* Existante() const noexcept { return FInstance.load(std::memory_order_acquire); }

  // Takes the instance out (nil when there is none); the caller destroys it
  // where it suits (outside its own locks). A later Obtenir creates a new one.
  std::unique_ptr<T> Retirer() noexcept {
    std::lock_guard garde(FVerrou);
    return std::unique_ptr<T>(FInstance.exchange(nullptr, std::memory_order_acq_rel));
  }

  // Destroys the instance, outside the holder's lock.
  void Liberer() noexcept { Retirer().reset(); }

private:
  std::mutex FVerrou;
  std::atomic<T*> FInstance{nullptr};
};

}  // namespace orv
