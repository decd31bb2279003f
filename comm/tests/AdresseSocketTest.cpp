/*
 * Checks the conversion between socket address texts and sockaddr_storage records, in both
 * directions, for IPv4 and IPv6. Tables of texts go through TexteVersAdresseSocket, which answers
 * with a bool, and accepted ones are printed back by AdresseSocketVersTexte. AdresseSocketDeTexte
 * raises instead, and MessageDe turns its failure into a text to compare. Parsed addresses then
 * serve to test the port and byte accessors.
 */
#include "comm/channels/AdresseSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"

namespace orv {
namespace {

// Returns "(rien)" when nothing is raised, so a missing exception shows up as a wrong message.
// Only Exception and its descendants are caught.
String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(rien)";
}

// The printed form is canonical, not the text read: port 021200 comes back as 21200, and port 0 is
// left out.
TEST(AdresseSocket, TextsReadAndPrintedBack) {
  struct Cas {
    int famille;
    StringView texte, imprime;
  };
  const Cas cas[] = {
      // Never octal.
      {kFamilleIPv4, u"010.001.000.005", u"10.1.0.5"},
      {kFamilleIPv4, u"192.168.001.010", u"192.168.1.10"},
      {kFamilleIPv4, u"192.168.1.10:21200", u"192.168.1.10:21200"},
      {kFamilleIPv4, u"192.168.1.10:021200", u"192.168.1.10:21200"},
      {kFamilleIPv4, u"192.168.1.10:0", u"192.168.1.10"},
      {kFamilleIPv4, u"1.2.3.", u"1.2.3.0"},  // an empty part at the end is a 0
      {kFamilleIPv6, u"fe80::1", u"fe80::1"},
      {kFamilleIPv6, u"[fe80::1]:443", u"[fe80::1]:443"},
      {kFamilleIPv6, u"[FE80:0:0:0:0:0:0:1]", u"fe80::1"},
      {kFamilleIPv6, u"fe80::1%3", u"fe80::1%3"},
      {kFamilleIPv6, u"[fe80::1%3]:443", u"[fe80::1%3]:443"},
      {kFamilleIPv6, u"::ffff:10.1.2.3", u"::ffff:10.1.2.3"},
  };
  for (const Cas& c : cas) {
    sockaddr_storage adresse;
    ASSERT_TRUE(TexteVersAdresseSocket(c.famille, c.texte, adresse)) << UTF8Encode(c.texte);
    EXPECT_EQ(adresse.ss_family, c.famille);
    EXPECT_EQ(AdresseSocketVersTexte(adresse), c.imprime);
  }
  // Nothing in this test starts Winsock itself; it must be up once addresses have been converted.
  EXPECT_TRUE(TSingletonInitialisationWinsock::EstInitialise());
}

TEST(AdresseSocket, RefusedTexts) {
  struct Cas {
    int famille;
    StringView texte;
  };
  // The family asked for is binding: a valid IPv4 text is refused under IPv6 and under the
  // unspecified family. 65536 is one past the largest 16-bit port.
  const Cas cas[] = {
      {kFamilleIPv4, u""},
      {kFamilleIPv4, u"1..2"},
      {kFamilleIPv4, u"256.0.0.1"},
      {kFamilleIPv4, u"1.2.3.4:65536"},
      {kFamilleIPv4, u"1.2.3.4:80:1"},
      {kFamilleIPv4, u"0x7f.0.0.1"},
      {kFamilleIPv4, u"1.2.3.4 "},
      {kFamilleIPv4, u"fe80::1"},
      {kFamilleIPv6, u"1.2.3.4"},
      {kFamilleIPv6, u"[::1"},
      {kFamilleIPv6, u"[::1]:"},
      {kFamilleIPv6, u"[::1]x"},
      {kFamilleIPv6, u"::1%"},
      {kFamilleIPv6, u"::1%eth0"},
      {kFamilleIPv6, u"::1\u00e9"},
      {kFamilleNonPrecisee, u"1.2.3.4"},
  };
  for (const Cas& c : cas) {
    sockaddr_storage adresse;
    EXPECT_FALSE(TexteVersAdresseSocket(c.famille, c.texte, adresse)) << UTF8Encode(c.texte);
    // The record starts uninitialised, so a 0 here proves that a refusal resets the family.
    EXPECT_EQ(adresse.ss_family, 0);
  }
  EXPECT_EQ(MessageDe([] { AdresseSocketDeTexte(kFamilleIPv4, u"1..2"); }),
            Format(u"Adresse invalide (WSAStringToAddress, %0:d) : %1:s", {EINVAL, MessageErreurSysteme(EINVAL)}));
  // A zeroed record has family 0, hence the unsupported family error.
  EXPECT_EQ(MessageDe([] { AdresseSocketVersTexte(sockaddr_storage{}); }),
            Format(u"Adresse invalide (WSAAddressToString, %0:d) : %1:s",
                   {EAFNOSUPPORT, MessageErreurSysteme(EAFNOSUPPORT)}));
}

// Only empty parts and leading zeros change; missing parts are not added. "1..2" therefore becomes
// "1.0.2", still three parts, whereas "1.2.3." would gain its fourth.
TEST(AdresseSocket, Normalisation) {
  const std::pair<StringView, StringView> cas[] = {
      {u"010.001.000.005", u"10.1.0.5"}, {u"1..2", u"1.0.2"}, {u"000", u"0"},
      {u".1", u"0.1"},                   {u"1.", u"1.0"},     {u"", u""},
  };
  for (const auto& [texte, normalise] : cas) EXPECT_EQ(NormaliserTexteIPv4(texte), normalise);
}

TEST(AdresseSocket, CheckedAccessors) {
  sockaddr_storage ipv4 = AdresseSocketDeTexte(kFamilleIPv4, u"192.168.1.10:21200");
  sockaddr_storage ipv6 = AdresseSocketDeTexte(kFamilleIPv6, u"[fe80::1]:443");
  EXPECT_EQ(PortIPv4(ipv4), 21200);
  EXPECT_EQ(PortIPv6(ipv6), 443);
  // Printing the addresses afterwards shows that setting a port leaves the address bytes alone.
  DefinirPortIPv4(ipv4, 8080);
  DefinirPortIPv6(ipv6, 8443);
  EXPECT_EQ(AdresseSocketVersTexte(ipv4), u"192.168.1.10:8080");
  EXPECT_EQ(AdresseSocketVersTexte(ipv6), u"[fe80::1]:8443");
  EXPECT_EQ(OctetsAdresseIPv4(ipv4), (TBytes{192, 168, 1, 10}));
  EXPECT_EQ(OctetsAdresseIPv6(ipv6), (TBytes{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  // The port in network order at its place in the record.
  EXPECT_EQ(AdresseSocketIPv4(ipv4).sin_port, HoteVersReseau16(8080));
  const String message = u"L'adresse n'est pas une adresse valide pour ce protocole.";
  // Readers, setters and record accessors share one message for a wrong family.
  EXPECT_EQ(MessageDe([&] { PortIPv4(ipv6); }), message);
  EXPECT_EQ(MessageDe([&] { DefinirPortIPv6(ipv4, 1); }), message);
  EXPECT_EQ(MessageDe([&] { AdresseSocketIPv6(ipv4); }), message);
  EXPECT_EQ(MessageDe([&] { AdresseSocketIPv4(sockaddr_storage{}); }), message);
}

// The constants cannot be sent as they are: IPv6 is 23 on Windows but 10 on Linux.
TEST(AdresseSocket, FamilyNumbersOnTheWireAreWindows) {
  EXPECT_EQ(FamilleVersWindows(kFamilleIPv4), 2);
  EXPECT_EQ(FamilleVersWindows(kFamilleIPv6), 23);
  EXPECT_EQ(FamilleDeWindows(23), kFamilleIPv6);
  EXPECT_EQ(FamilleDeWindows(2), kFamilleIPv4);
}

}  // namespace
}  // namespace orv
