/*
 * Checks how a pair of address kinds, serving side first and connecting side second, maps to one
 * bit of FValeur, and that pairs without a bit are neither reported as forbidden nor able to alter
 * the value.
 */
#include "foundation/properties/InterdictionApplication.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(InterdictionApplicationTest, OneBitPerPair) {
  const struct {
    TypeParametreSecuriteClientServeur serveur, connectant;
    uint32_t bit;
  } cas[] = {
      {ParametreSecurite_AdresseRelais, ParametreSecurite_AdresseClient, 32},
      {ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseClient, 8},
      {ParametreSecurite_AdresseControlee, ParametreSecurite_AdresseClient, 8},  // any other kind is the server
      {ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp, 1},
      {ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseClientEchangeData, 128},
      {ParametreSecurite_AdresseClientEchangeData, ParametreSecurite_AdresseClient, 256},
      {ParametreSecurite_AdresseServiceWeb, ParametreSecurite_AdresseClient, 64},
  };
  for (const auto& c : cas) {
    // A new value for each case starts with no bit set, so FValeur must equal the expected bit
    // alone: 32 for relay and client, with nothing left from the previous pair.
    TypeParametreInterdictionApplication p;
    p.AffecterInterdiction(c.serveur, c.connectant, true);
    EXPECT_EQ(p.FValeur, c.bit);
    EXPECT_TRUE(p.EstInterdit(c.serveur, c.connectant));
    p.AffecterInterdiction(c.serveur, c.connectant, false);
    EXPECT_EQ(p.FValeur, 0u);
  }
}

TEST(InterdictionApplicationTest, PairsWithoutBitAreNeverForbidden) {
  // With all 32 bits set, a false answer can only mean that the pair has no bit.
  TypeParametreInterdictionApplication p{0xFFFFFFFF};
  EXPECT_FALSE(p.EstInterdit(ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeur));
  EXPECT_FALSE(p.EstInterdit(ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais));
  // Clearing a pair without a bit must leave its neighbours' bits alone.
  p.AffecterInterdiction(ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais, false);
  EXPECT_EQ(p.FValeur, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace orv
