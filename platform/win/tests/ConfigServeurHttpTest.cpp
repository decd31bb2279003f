/*
 * Exercises the store of URL reservations and certificate bindings, first as text and then as a
 * file. The text tests turn a TypeConfigServeurHttp into JSON and back, using one fixed JSON
 * document both as the expected output and as the base for damaged variants. The fixture tests go
 * through the add, read, find and delete functions, which share one file in a temporary folder and
 * report results as error codes. The address helpers build the socket addresses that
 * ConfigHttpEssaiLiaison wraps into a binding. The last test runs two processes against the same
 * file to show that no added record is lost.
 */
#include "platform/win/ConfigServeurHttp.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

// The port is given in host order and converted here. The result is copied into a zeroed
// sockaddr_storage, so the bytes past the IPv4 part are zero and two addresses can be compared
// with memcmp.
sockaddr_storage ConfigHttpEssaiIPv4(uint8_t AA, uint8_t AB, uint8_t AC, uint8_t AD, uint16_t APort) {
  sockaddr_in a{};
  a.sin_family = kFamilleIPv4;
  a.sin_port = HoteVersReseau16(APort);
  const uint8_t octets[4] = {AA, AB, AC, AD};
  // The octets are stored in the order they are read in dotted form, which is already network
  // order, so unlike the port they need no conversion.
  std::memcpy(a.sin_addr, octets, 4);
  sockaddr_storage s{};
  std::memcpy(&s, &a, sizeof a);
  return s;
}

// AZone is the number written after the percent sign in the file form: 3 gives "[fe80::1%3]". A
// text that does not parse marks the test as failed but still returns an address, because a fatal
// assertion cannot be used in a function that returns a value.
sockaddr_storage ConfigHttpEssaiIPv6(const char* ATexte, uint32_t AZone, uint16_t APort) {
  sockaddr_in6 a{};
  a.sin6_family = kFamilleIPv6;
  a.sin6_port = HoteVersReseau16(APort);
  a.sin6_scope_id = AZone;
  EXPECT_TRUE(TexteVersOctetsIPv6(ATexte, a.sin6_addr));
  sockaddr_storage s{};
  std::memcpy(&s, &a, sizeof a);
  return s;
}

// Bindings made here share one thumbprint and one application id, so they differ by address and
// host alone, the parts that form their key. Without AHote the binding is by address.
TypeLiaisonCertificatStockee ConfigHttpEssaiLiaison(const sockaddr_storage& AAdresse, StringView AHote = {}) {
  TypeLiaisonCertificatStockee l;
  l.Adresse = AAdresse;
  l.Hote = String(AHote);
  l.EmpreinteCertificat = {0x01, 0xAB, 0xFF};
  l.AppId = Guid::Litteral("{4A1B2C3D-0000-4000-8000-00000000002A}");
  return l;
}

// The file form of a configuration holding one of each kind of record.
constexpr const char* kConfigHttpEssaiTexte = R"json({
  "KerbelServeurHttp": 1,
  "ReservationsUrl": [
    {
      "Prefixe": "http://+:80/chemin/",
      "Sddl": "D:(A;;GX;;;WD)"
    }
  ],
  "LiaisonsCertificats": [
    {
      "Adresse": "0.0.0.0:443",
      "Empreinte": "01ABFF",
      "AppId": "{4A1B2C3D-0000-4000-8000-00000000002A}"
    },
    {
      "Adresse": "[fe80::1%3]:8443",
      "Hote": "www.exemple.fr",
      "Empreinte": "01ABFF",
      "AppId": "{4A1B2C3D-0000-4000-8000-00000000002A}",
      "Magasin": "Serveurs"
    }
  ]
}
)json";

TEST(ConfigServeurHttp, FileFormIsPinnedAndReadsBack) {
  TypeConfigServeurHttp config;
  config.Reservations.push_back({u"http://+:80/chemin", u"D:(A;;GX;;;WD)"});
  config.Liaisons.push_back(ConfigHttpEssaiLiaison(ConfigHttpEssaiIPv4(0, 0, 0, 0, 443)));
  config.Liaisons.push_back(ConfigHttpEssaiLiaison(ConfigHttpEssaiIPv6("fe80::1", 3, 8443), u"www.exemple.fr"));
  config.Liaisons.back().NomMagasin = u"Serveurs";
  EXPECT_EQ(ConfigServeurHttpEnTexte(config), kConfigHttpEssaiTexte);

  TypeConfigServeurHttp relue;
  ASSERT_EQ(LireConfigServeurHttp(kConfigHttpEssaiTexte, relue), 0);
  ASSERT_EQ(relue.Reservations.size(), 1u);
  EXPECT_EQ(relue.Reservations[0].PrefixeUrl, u"http://+:80/chemin/");
  // The count is a fatal check because the loop below indexes both lists.
  ASSERT_EQ(relue.Liaisons.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(MemeCleLiaison(relue.Liaisons[i], config.Liaisons[i]));
    // Comparing the whole storage covers family, port and zone at once, and also requires the
    // reader to leave the unused bytes at zero.
    EXPECT_EQ(std::memcmp(&relue.Liaisons[i].Adresse, &config.Liaisons[i].Adresse, sizeof(sockaddr_storage)), 0);
    EXPECT_EQ(relue.Liaisons[i].EmpreinteCertificat, config.Liaisons[i].EmpreinteCertificat);
    EXPECT_EQ(relue.Liaisons[i].AppId, config.Liaisons[i].AppId);
    EXPECT_EQ(relue.Liaisons[i].NomMagasin, config.Liaisons[i].NomMagasin);
  }
}

// A file with one bad record yields no records at all, even when the others are sound. Each
// damaged text differs from the valid one in a single place, so the code returned can be tied to
// that change.
TEST(ConfigServeurHttp, FilesThatDoNotPassAreRefusedWhole) {
  // Replaces the first occurrence: with "Empreinte", which appears twice, the first binding is the
  // one damaged. If the piece is missing, the expectation names it before replace throws
  // out_of_range on npos.
  const auto avec = [](std::string ARemplace, const std::string& APar) {
    std::string texte = kConfigHttpEssaiTexte;
    const size_t position = texte.find(ARemplace);
    EXPECT_NE(position, std::string::npos) << ARemplace;
    return texte.replace(position, ARemplace.size(), APar);
  };
  struct Cas {
    std::string Texte;
    int Code;
  };
  // Empty or blank text is an empty configuration, not an error. Version 2 gives ENOTSUP, which
  // keeps an unsupported format apart from a damaged one (EBADMSG), while 0 or a quoted "1" counts
  // as damage. Port 65536 is one above the 16-bit range, "01ABF" has an odd number of hex digits,
  // and an IPv6 address needs brackets to separate its port.
  const Cas cas[] = {
      {"", 0},
      {" \n", 0},
      {avec("\"KerbelServeurHttp\": 1", "\"KerbelServeurHttp\": 2"), ENOTSUP},
      {avec("\"KerbelServeurHttp\": 1", "\"KerbelServeurHttp\": 0"), EBADMSG},
      {avec("\"KerbelServeurHttp\": 1", "\"KerbelServeurHttp\": \"1\""), EBADMSG},
      {"[]", EBADMSG},
      {"{", EBADMSG},
      {avec("\"Sddl\": \"D:(A;;GX;;;WD)\"", "\"Sddl\": \"D:(A;;GX;;;WD\""), EBADMSG},
      {avec("http://+:80/chemin/", "ftp://+:80/chemin/"), EBADMSG},
      {avec("http://+:80/chemin/", "http://+/chemin/"), EBADMSG},
      {avec("http://+:80/chemin/", "http://+:0/chemin/"), EBADMSG},
      {avec("http://+:80/chemin/", "http://+:80/chemin?x/"), EBADMSG},
      {avec("http://+:80/chemin/", "http://+:80/ch emin/"), EBADMSG},
      {avec("0.0.0.0:443", "0.0.0.0"), EBADMSG},
      {avec("0.0.0.0:443", "0.0.0.0:65536"), EBADMSG},
      {avec("[fe80::1%3]:8443", "fe80::1:8443"), EBADMSG},
      {avec("\"Empreinte\": \"01ABFF\"", "\"Empreinte\": \"01ABF\""), EBADMSG},
      {avec("\"Empreinte\": \"01ABFF\"", "\"Empreinte\": \"\""), EBADMSG},
      {avec("\"Hote\": \"www.exemple.fr\"", "\"Hote\": \"\""), EBADMSG},
      {avec("\"Magasin\": \"Serveurs\"", "\"Magasin\": \"Serveurs\", \"Autre\": 1"), EBADMSG},
      // Two records of one key, the second through the other scheme.
      {avec("\"ReservationsUrl\": [",
            "\"ReservationsUrl\": [{\"Prefixe\": \"HTTPS://+:80/chemin\", \"Sddl\": \"D:\"}, "),
       EBADMSG},
  };
  for (const Cas& c : cas) {
    TypeConfigServeurHttp config;
    // Something is put in beforehand so that the emptiness check shows the reader clearing its
    // output on failure, not merely leaving it untouched.
    config.Reservations.push_back({u"http://+:1/", u"D:"});
    EXPECT_EQ(LireConfigServeurHttp(c.Texte, config), c.Code) << c.Texte;
    if (c.Code != 0) EXPECT_TRUE(config.Reservations.empty() && config.Liaisons.empty()) << c.Texte;
  }
}

TEST(ConfigServeurHttp, ReservationPrefixesAndTheirKeys) {
  struct Cas {
    StringView Prefixe;
    bool Valide;
  };
  // A prefix needs an http or https scheme in either case, a host and an explicit port up to
  // 65535. A colon inside the host is accepted within brackets, so "a:b:80" is refused where
  // "[::1]:80" passes.
  const Cas cas[] = {
      {u"http://+:80/", true},           {u"https://*:443/a/b", true},
      {u"HTTP://Serveur:8080/x/", true}, {u"http://[::1]:80/", true},
      {u"http://192.168.1.1:80/", true}, {u"http://+/", false},
      {u"http://:80/", false},           {u"http://+:65536/", false},
      {u"http://[::1/", false},          {u"http://a:b:80/", false},
      {u"http://u@h:80/", false},        {u"file://+:80/", false},
      {u"http://+:80/\t/", false},       {u"", false},
  };
  // The descriptor "D:" is the same throughout, so the prefix alone decides the outcome.
  for (const Cas& c : cas)
    EXPECT_EQ(VerifierReservationUrl({String(c.Prefixe), u"D:"}) == 0, c.Valide) << UTF8Encode(c.Prefixe);

  // Equality ignores case, even in the path, and a missing closing slash, but not the scheme.
  // Conflict ignores the scheme as well, while "+" and "*" remain different hosts in both.
  EXPECT_TRUE(PrefixesUrlEgaux(u"http://+:8080/x", u"HTTP://+:8080/X/"));
  EXPECT_FALSE(PrefixesUrlEgaux(u"http://+:8080/x/", u"https://+:8080/x/"));
  EXPECT_TRUE(PrefixesUrlEnConflit(u"http://+:443/x/", u"https://+:443/x"));
  EXPECT_FALSE(PrefixesUrlEnConflit(u"http://+:443/x/", u"https://*:443/x/"));
}

// The store in a temporary folder (DossierTemporaire puts it there).
class ConfigServeurHttpEssai : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture object for each test, so records added in one are not seen by
  // the next.
  test::DossierTemporaire FDossier;
};

TEST_F(ConfigServeurHttpEssai, ReservationsAreKeyedByPrefixAndListedByIndex) {
  EXPECT_EQ(FichierConfigServeurHttp(), (FDossier / "machine/serveur-http.json").string());
  TypeReservationUrlStockee lue;
  EXPECT_EQ(LireReservationUrl(0, lue), kConfigHttpFinEnumeration);  // no file yet

  ASSERT_EQ(AjouterReservationUrl({u"http://+:8080/x", u"D:(A;;GX;;;WD)"}), 0);
  ASSERT_EQ(AjouterReservationUrl({u"http://*:80/", u"D:"}), 0);
  // The third prefix differs by scheme alone and is still refused, because adding tests for
  // conflict. The lookup further down tests for equality and does not find the https form.
  for (StringView prefixe : {u"http://+:8080/x/", u"HTTP://+:8080/X", u"https://+:8080/x/"})
    EXPECT_EQ(AjouterReservationUrl({String(prefixe), u"D:"}), kConfigHttpExisteDeja) << UTF8Encode(prefixe);
  // This prefix is already taken, yet the answer is EINVAL: the record is validated before
  // duplicates are looked for.
  EXPECT_EQ(AjouterReservationUrl({u"http://+:8080/x/", u"pas un SDDL"}), EINVAL);

  ASSERT_EQ(ChercherReservationUrl(u"http://+:8080/X/", lue), 0);
  // The stored spelling comes back, with the slash added when it was saved, not the spelling used
  // for the search.
  EXPECT_EQ(lue, (TypeReservationUrlStockee{u"http://+:8080/x/", u"D:(A;;GX;;;WD)"}));
  EXPECT_EQ(ChercherReservationUrl(u"https://+:8080/x/", lue), kConfigHttpFinEnumeration);

  ASSERT_EQ(LireReservationUrl(1, lue), 0);
  EXPECT_EQ(lue.PrefixeUrl, u"http://*:80/");
  EXPECT_EQ(LireReservationUrl(2, lue), kConfigHttpFinEnumeration);

  EXPECT_EQ(SupprimerReservationUrl(u"http://+:8080/x"), 0);
  // Deleting a record that does not exist gives the same code as reading past the end.
  EXPECT_EQ(SupprimerReservationUrl(u"http://+:8080/x"), kConfigHttpFinEnumeration);
  // Indexes are positions, not identifiers: the record that was at 1 has moved to 0 after the
  // deletion. A caller deleting while it enumerates must allow for that.
  ASSERT_EQ(LireReservationUrl(0, lue), 0);
  EXPECT_EQ(lue.PrefixeUrl, u"http://*:80/");
}

// The first argument of LireLiaisonCertificat chooses the kind, true for bindings with a host name
// and false for those by address alone. The index counts within that kind.
TEST_F(ConfigServeurHttpEssai, BindingsAreKeyedByHostAndAddressAndListedByKind) {
  const sockaddr_storage tous443 = ConfigHttpEssaiIPv4(0, 0, 0, 0, 443);
  ASSERT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(tous443)), 0);
  ASSERT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(tous443, u"www.exemple.fr")), 0);
  ASSERT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(ConfigHttpEssaiIPv6("::", 0, 443))), 0);
  // Host names are compared without regard to case, so this repeats the key of the second binding.
  EXPECT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(tous443, u"WWW.exemple.fr")), kConfigHttpExisteDeja);
  EXPECT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(tous443)), kConfigHttpExisteDeja);
  sockaddr_storage autreFamille{};
  autreFamille.ss_family = 1;
  EXPECT_EQ(AjouterLiaisonCertificat(ConfigHttpEssaiLiaison(autreFamille)), EINVAL);

  TypeLiaisonCertificatStockee lue;
  ASSERT_EQ(LireLiaisonCertificat(true, 0, lue), 0);
  EXPECT_EQ(lue.Hote, u"www.exemple.fr");
  EXPECT_EQ(LireLiaisonCertificat(true, 1, lue), kConfigHttpFinEnumeration);
  // The IPv6 binding was added third but has index 1 here, since the one with a host name is not
  // counted.
  ASSERT_EQ(LireLiaisonCertificat(false, 1, lue), 0);
  EXPECT_EQ(lue.Adresse.ss_family, kFamilleIPv6);
  EXPECT_EQ(LireLiaisonCertificat(false, 2, lue), kConfigHttpFinEnumeration);

  EXPECT_EQ(SupprimerLiaisonCertificat(ConfigHttpEssaiLiaison(tous443, u"www.exemple.fr")), 0);
  EXPECT_EQ(LireLiaisonCertificat(true, 0, lue), kConfigHttpFinEnumeration);
  EXPECT_EQ(SupprimerLiaisonCertificat(ConfigHttpEssaiLiaison(tous443, u"www.exemple.fr")), kConfigHttpFinEnumeration);
}

// An add has to read the file first. When that fails it returns the error and writes nothing, so
// records that could not be parsed are not replaced by a file holding just the new one.
TEST_F(ConfigServeurHttpEssai, AnUnreadableFileIsReportedAndLeftAsItIs) {
  const std::string fichier = FichierConfigServeurHttp();
  ASSERT_EQ(AjouterReservationUrl({u"http://+:80/", u"D:"}), 0);
  {
    // The inner block closes the stream, which puts the extra brace on disk before the file is
    // read again.
    std::ofstream f(fichier, std::ios::app);
    f << "{";
  }
  const std::string avant = test::LireFichierTexte(fichier);
  TypeReservationUrlStockee lue;
  EXPECT_EQ(LireReservationUrl(0, lue), EBADMSG);
  EXPECT_EQ(AjouterReservationUrl({u"http://+:81/", u"D:"}), EBADMSG);
  EXPECT_EQ(test::LireFichierTexte(fichier), avant);
}

// The children add ports 1000 to 1019 and 2000 to 2019, which never collide, so a missing record
// can come only from one process overwriting the other's update.
TEST_F(ConfigServeurHttpEssai, TwoProcessesAddingAtOnceKeepEachOthersRecords) {
  constexpr int kAjouts = 20;
  pid_t enfants[2];
  for (int e = 0; e < 2; ++e) {
    enfants[e] = fork();
    ASSERT_GE(enfants[e], 0);
    if (enfants[e] == 0) {
      for (int i = 0; i < kAjouts; ++i) {
        const String prefixe = u"http://+:" + AsciiVersString(std::to_string(1000 * (e + 1) + i)) + u"/";
        // _exit ends the child at once. Returning would let it carry on into the rest of the test
        // and destroy its copy of the fixture while the parent still uses the folder. Status 3
        // tells a failed add from success.
        if (AjouterReservationUrl({prefixe, u"D:"}) != 0) _exit(3);
      }
      _exit(0);
    }
  }
  for (pid_t p : enfants) {
    int statut = 0;
    ASSERT_EQ(waitpid(p, &statut, 0), p);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0);
  }
  TypeReservationUrlStockee lue;
  // With 20 adds per child, index 39 must be the last record and 40 the end of the list.
  EXPECT_EQ(LireReservationUrl(2 * kAjouts - 1, lue), 0);
  EXPECT_EQ(LireReservationUrl(2 * kAjouts, lue), kConfigHttpFinEnumeration);
}

}  // namespace
}  // namespace orv
