/*
 * Checks name resolution through numeric names, which need no DNS server, then the text of a
 * failure and the choice of one address from a list.
 */
#include "comm/channels/ResolutionNom.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cstring>
#include <string>

#include "comm/channels/AdresseSocket.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// Leaves the family open, so IPv4 and IPv6 names both pass; asking for stream sockets only avoids
// one entry per socket type.
std::vector<sockaddr_storage> Resoudre(StringView ANom, StringView AService) {
  return ResoudreNom(ANom, AService, kResolutionPassive, kFamilleNonPrecisee, kTypeSocketFlux, 0);
}

TEST(ResolutionNom, NumericNamesWithTheirPort) {
  const auto ipv4 = Resoudre(u"127.0.0.1", u"21200");
  ASSERT_EQ(ipv4.size(), 1u);
  EXPECT_EQ(AdresseSocketVersTexte(ipv4[0]), u"127.0.0.1:21200");
  const auto ipv6 = Resoudre(u"::1", u"443");
  ASSERT_EQ(ipv6.size(), 1u);
  EXPECT_EQ(AdresseSocketVersTexte(ipv6[0]), u"[::1]:443");
  // Each entry is the whole address, nothing after it.
  const sockaddr_storage zero{};
  // ss_donnees starts after the two family bytes, hence the 2 subtracted: everything past the IPv6
  // address must be zero.
  EXPECT_EQ(std::memcmp(ipv6[0].ss_donnees + sizeof(sockaddr_in6) - 2, zero.ss_donnees,
                        sizeof zero.ss_donnees - (sizeof(sockaddr_in6) - 2)),
            0);
}

TEST(ResolutionNom, FailureNamesTheNameAndTheResolversAnswer) {
  try {
    // The address is valid, so the unknown service alone causes the failure.
    Resoudre(u"127.0.0.1", u"service-inconnu-orvalis");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Échec de la résolution DNS du nom \"127.0.0.1\" (GetAddrInfoW, " +
                               UTF8ToString(std::to_string(EAI_SERVICE)) + u") : " +
                               UTF8ToString(gai_strerror(EAI_SERVICE)) +
                               u".\r\nVeuillez vérifier que l'adresse saisie \"127.0.0.1\" est correcte.");
  }
}

// Order does not matter: IPv4 wins from second place. IPv6 is the fallback, and an empty list
// gives an unspecified family, not an exception.
TEST(ResolutionNom, IPv4IsPreferred) {
  const sockaddr_storage ipv6 = AdresseSocketDeTexte(kFamilleIPv6, u"[::1]:80");
  const sockaddr_storage ipv4 = AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:80");
  EXPECT_EQ(ChoisirAdresseIPv4DePreference(std::vector{ipv6, ipv4}).ss_family, kFamilleIPv4);
  EXPECT_EQ(ChoisirAdresseIPv4DePreference(std::vector{ipv6}).ss_family, kFamilleIPv6);
  EXPECT_EQ(ChoisirAdresseIPv4DePreference({}).ss_family, kFamilleNonPrecisee);
}

}  // namespace
}  // namespace orv
