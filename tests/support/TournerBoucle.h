// Runs a message loop in a test until a condition holds, with a bound: the tests that wait for a
// peer process or a channel wait on the loop, never with sleeps.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv::test {

// Runs ABoucle until AFin answers true, for ADelaiMs at most (a 10 ms timer keeps the condition
// asked while nothing else happens); AFin's last answer.
inline bool TournerBoucleJusqua(TBoucleMessages& ABoucle, const std::function<bool()>& AFin, uint64_t ADelaiMs) {
  const uint64_t limite = HorlogeMonotoneMs() + ADelaiMs;
  const auto minuterie = ABoucle.AjouterMinuterie(
      10, [] {}, true);
  ABoucle.ExecuterJusqua([&] { return AFin() || HorlogeMonotoneMs() > limite; });
  ABoucle.SupprimerMinuterie(minuterie);
  return AFin();
}

}  // namespace orv::test
