/*
 * Checks that registrations of one loop nest, while a second loop is refused until the last
 * registration ends.
 */
#include <gtest/gtest.h>

#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(BouclePrincipale, RegisteredForTheLifetimeOfItsRunnerAndNeverTwoLoopsAtOnce) {
  TBoucleMessages principale;
  TBoucleMessages autre;
  EXPECT_EQ(BouclePrincipale(), nullptr);
  {
    TEnregistrementBouclePrincipale application(principale);
    EXPECT_EQ(BouclePrincipale(), &principale);
    {
      // The windows' application on the same loop as the application object.
      TEnregistrementBouclePrincipale fenetres(principale);
      EXPECT_EQ(BouclePrincipale(), &principale);
    }
    EXPECT_EQ(BouclePrincipale(), &principale);
    // The constructor throws, so no destructor runs for this object; the registration of
    // principale must come through the failed attempt unchanged.
    EXPECT_THROW(TEnregistrementBouclePrincipale intrus(autre), EInvalidOperation);
    EXPECT_EQ(BouclePrincipale(), &principale);
  }
  EXPECT_EQ(BouclePrincipale(), nullptr);
}

}  // namespace
}  // namespace orv
