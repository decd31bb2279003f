// Events on which threads wait for one another: set by any thread, waited on
// with a time limit. An auto-reset event lets one waiter through and resets
// itself; a manual-reset event stays set until reset.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orv {

inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

enum class TWaitResult { wrSignaled, wrTimeout };

class TEvent {
public:
  explicit TEvent(bool AManualReset = false, bool AInitialState = false);
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  // Waits at most ATimeoutMs milliseconds (INFINITE: no limit).
  TWaitResult WaitFor(uint32_t ATimeoutMs = INFINITE);

private:
  std::mutex FVerrou;
  std::condition_variable FSignal;
  const bool FManuel;
  bool FEtat;
};

}  // namespace orv
