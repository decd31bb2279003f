/*
 * Runs a timer on the test loop and checks that disabling it from its own handler stops it at two
 * ticks.
 */
#include <gtest/gtest.h>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/essais/Environnement.h"

namespace orv {
namespace {

TEST(TTimer, FiresOnTheLoopAndStopsWhenDisabled) {
  TTimer minuterie(nullptr);
  minuterie.SetInterval(20);
  int coups = 0;
  minuterie.OnTimer = [&](TComponent&) {
    if (++coups == 2) minuterie.SetEnabled(false);
  };
  bool expire = false;
  // Five-second backstop: without it, a timer that never fires would keep ExecuterJusqua waiting.
  const auto garde = BoucleEssais().AjouterMinuterie(5000, [&] { expire = true; });
  BoucleEssais().ExecuterJusqua([&] { return coups == 2 || expire; });
  BoucleEssais().SupprimerMinuterie(garde);
  EXPECT_EQ(coups, 2);
  EXPECT_FALSE(expire);
}

}  // namespace
}  // namespace orv
