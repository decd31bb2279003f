/*
 * Checks the administration of the HTTP server's settings: URL reservations, certificate bindings,
 * the order in which they are listed and the French texts shown for them. Two helpers build socket
 * addresses and bindings; the fixture's temporary stores let tests create and delete entries
 * freely, while the sorting and SDDL tests need no store. Failures are compared by the beginning
 * of their message, up to the error code, where a further text follows. Checks that need real
 * certificates are skipped when openssl cannot make them, and the access test runs in a child
 * process.
 */
#include "system/http/AdminConfigHttp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/tests/PkiEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// Fills the structure of the family, port in network byte order, then copies its bytes into the
// generic storage. For another family just ss_family is set and the text and port are ignored,
// which gives the display test its invalid network mask.
sockaddr_storage AdminHttpEssaiAdresse(uint16_t AFamille, const char* ATexte, uint16_t APort) {
  sockaddr_storage s{};
  if (AFamille == kFamilleIPv4) {
    sockaddr_in a{};
    a.sin_family = kFamilleIPv4;
    a.sin_port = HoteVersReseau16(APort);
    EXPECT_TRUE(TexteVersOctetsIPv4(ATexte, a.sin_addr));
    std::memcpy(&s, &a, sizeof a);
  } else if (AFamille == kFamilleIPv6) {
    sockaddr_in6 a{};
    a.sin6_family = kFamilleIPv6;
    a.sin6_port = HoteVersReseau16(APort);
    EXPECT_TRUE(TexteVersOctetsIPv6(ATexte, a.sin6_addr));
    std::memcpy(&s, &a, sizeof a);
  } else {
    s.ss_family = AFamille;
  }
  return s;
}

// An empty AHote makes a binding by address alone. NomMagasin and the computed fields keep their
// defaults, so a test that reads the display texts calls MajChampsCalcules first or takes the
// binding from a listing.
TypeLiaisonCertificat AdminHttpEssaiLiaison(const sockaddr_storage& AAdresse, const TBytes& AEmpreinte,
                                            StringView AHote = {}) {
  TypeLiaisonCertificat l;
  l.MasqueReseau = AAdresse;
  l.Hote = String(AHote);
  l.EmpreinteCertificat = AEmpreinte;
  l.AppId = Guid::Litteral("{1D2C3B4A-0000-4000-8000-0000000000AB}");
  return l;
}

// The certificate stores in a temporary folder, which holds the HTTP server's store too.
class AdminConfigHttpEssai : public ::testing::Test {
protected:
  test::MagasinsEssai FMagasins;
};

TEST_F(AdminConfigHttpEssai, ADuplicateOrAConflictingPrefixIsNamedInTheFailure) {
  TAdminConfigHttp admin;
  EXPECT_TRUE(admin.FHttpInitializeOk && admin.FSupporteSni && !admin.FAccesRefuse && !admin.FSansSupportHttpApi);
  EXPECT_TRUE(admin.FIpV4Actif);
  admin.CreerReservation(TypeReservationUrl::Create(u"http://+:8080/x/", u"D:(A;;GX;;;WD)"));
  admin.CreerReservation(TypeReservationUrl::Create(u"http://+:443/x/", u"D:(A;;GX;;;WD)"));

  struct Cas {
    StringView Prefixe;
    StringView Message;
  };
  // The first prefix lacks its final slash, yet the message shows "/x/": the prefix is completed
  // before it is compared. The second differs from a stored one by its scheme alone, and http and
  // https cannot share the same host, port and path. The third is refused for another reason than
  // a duplicate, with an error code.
  const Cas cas[] = {
      {u"http://+:8080/x", u"Le préfixe d'URL http://+:8080/x/ est déjà réservé."},
      {u"https://+:443/x/",
       u"Le prefixe d'URL https://+:443/x/ ne peut pas être réservé car le préfixe http://+:443/x/ est déjà réservé."},
      {u"http://+:80/ x/", u"La réservation du préfixe d'URL http://+:80/ x/ a échoué (0x00000016) : "},
  };
  for (const Cas& c : cas)
    test::AttendreException(
        [&] { admin.CreerReservation(TypeReservationUrl::Create(c.Prefixe, u"D:")); },
        [&](const Exception& AE) { EXPECT_EQ(AE.Message().substr(0, c.Message.size()), c.Message); });

  // The search ignores case and fills the record it is given: the stored spelling replaces the
  // capitals, the stored SDDL replaces the empty one, and the decomposition is set.
  TypeReservationUrl cherchee = TypeReservationUrl::Create(u"HTTP://+:8080/X/", u"");
  ASSERT_TRUE(admin.ChercherReservationParPrefixe(cherchee));
  EXPECT_EQ(cherchee.PrefixeUrl, u"http://+:8080/x/");
  EXPECT_EQ(cherchee.Sddl, u"D:(A;;GX;;;WD)");
  EXPECT_EQ(cherchee.PrefixeUrlDecompose.PortTcp, 8080);
  admin.SupprimerReservation(cherchee);
  EXPECT_FALSE(admin.PrefixeUrlDejaReserve(u"http://+:8080/x/"));
  // The record still holds its prefix after the deletion, so a second attempt reaches the store
  // and fails because the entry is gone.
  test::AttendreException([&] { admin.SupprimerReservation(cherchee); },
                          [](const Exception& AE) {
                            EXPECT_EQ(AE.Message().rfind(u"La suppression de la réservation du préfixe d'URL "
                                                         u"http://+:8080/x/ a échoué (0x00000002) : ",
                                                         0),
                                      0u);
                          });
  ASSERT_EQ(admin.ListerReservationsUrl().size(), 1u);
}

TEST(AdminConfigHttp, ReservationsSortHttpsFirstThenStrongWildcardNamedHostsWeakWildcard) {
  std::vector<TypeReservationUrl> liste;
  for (StringView prefixe : {u"http://*:80/", u"https://+:443/", u"http://serveur:80/", u"http://+:80/b/",
                             u"http://+:80/", u"http://+:79/z/", u"http://autre:80/", u"pas une URL"})
    liste.push_back(TypeReservationUrl::Create(prefixe, u"D:"));
  // Among the "+" prefixes the port counts before the path: 79 with /z/ comes before 80 with /,
  // which comes before 80 with /b/. The https entry comes first in spite of its higher port, and
  // "*" comes last.
  TAdminConfigHttp::TrierListeReservationsUrl(liste);
  std::vector<String> ordre;
  for (const TypeReservationUrl& r : liste) ordre.push_back(r.PrefixeUrl);
  // A prefix that does not split has an empty decomposition: HTTP, a named host "" and port 0.
  const std::vector<String> attendu = {u"https://+:443/", u"http://+:79/z/",   u"http://+:80/",       u"http://+:80/b/",
                                       u"pas une URL",    u"http://autre:80/", u"http://serveur:80/", u"http://*:80/"};
  EXPECT_EQ(ordre, attendu);
}

TEST(AdminConfigHttp, SddlExplainedInFrench) {
  struct Cas {
    StringView Sddl;
    StringView Texte;
  };
  // One entry that cannot be explained empties the whole text: in the third case GX alone would be
  // readable, but FA beside it is not. In the last case GR reads as "lire", GW as "déléguer", GX
  // as "écouter" and GA as the last two together, joined by "ni" when denied. S-1-22-1-n and
  // S-1-22-2-n stand for Unix user and group n, so number 0 shows as root in both, while an
  // account without a name keeps its SID.
  const Cas cas[] = {
      {u"D:", u""},
      {u"D:(A;;GRGX;;;WD)", u""},
      {u"D:(A;;GX;;;WD)(A;;FA;;;WD)", u""},
      {u"n'importe quoi", u""},
      {u"D:NO_ACCESS_CONTROL", u"Droits illimités"},
      {u"O:BA", u"Aucun droit"},
      {u"D:(A;;GR;;;WD)(D;;GW;;;S-1-22-1-0)(A;;GX;;;BU)(D;;GA;;;S-1-22-2-0)(A;;GA;;;S-1-22-1-4294967295)",
       u"S-1-1-0 peut lire\r\nroot ne peut pas déléguer\r\nS-1-5-32-545 peut écouter\r\n"
       u"root ne peut ni écouter, ni déléguer\r\nS-1-22-1-4294967295 peut écouter et déléguer"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TAdminConfigHttp::SddlEnClair(c.Sddl, false), c.Texte) << UTF8Encode(c.Sddl);
    // With true the raw SDDL is appended even to an empty explanation: "D:" gives two line breaks,
    // then "SDDL : D:".
    EXPECT_EQ(TAdminConfigHttp::SddlEnClair(c.Sddl, true), String(c.Texte) + u"\r\n\r\nSDDL : " + String(c.Sddl));
  }
  const std::vector<TypeReservationUrl> reservations = {TypeReservationUrl::Create(u"http://+:80/", u"D:(D;;GX;;;WD)"),
                                                        TypeReservationUrl::Create(u"http://+:81/", u"D:")};
  // The result keeps one text per reservation, in the same order, with an empty one where nothing
  // can be explained, so that indexes still match.
  EXPECT_EQ(TAdminConfigHttp::DroitsEnClair(reservations, false),
            (std::vector<String>{u"S-1-1-0 ne peut pas écouter", u""}));
}

TEST_F(AdminConfigHttpEssai, DisplayTextsOfABinding) {
  const TBytes absente = {0x01, 0xab, 0xff};
  struct Cas {
    uint16_t Famille;
    const char* Adresse;
    StringView Hote;
    StringView StrHote;
    StringView StrPortTcp;
  };
  // A host name takes precedence over the address; without one, an all-zero address reads as the
  // default host and another as a network mask. An unknown family has no port to show, hence the
  // empty text although 443 is passed.
  const Cas cas[] = {
      {kFamilleIPv4, "0.0.0.0", u"", u"Hôte par défaut pour IP v4", u"443"},
      {kFamilleIPv4, "192.168.1.10", u"", u"Masque réseau IP v4 : 192.168.1.10", u"443"},
      {kFamilleIPv6, "::", u"", u"Hôte par défaut pour IP v6", u"443"},
      {kFamilleIPv6, "fe80::1", u"", u"Masque réseau IP v6 : fe80::1", u"443"},
      {kFamilleIPv4, "0.0.0.0", u"www.exemple.fr", u"www.exemple.fr", u"443"},
      {1, "", u"", u"Masque réseau invalide", u""},
  };
  for (const Cas& c : cas) {
    TypeLiaisonCertificat l = AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(c.Famille, c.Adresse, 443), absente, c.Hote);
    l.MajChampsCalcules();
    EXPECT_EQ(l.StrHote, c.StrHote);
    EXPECT_EQ(l.StrPortTcp, c.StrPortTcp);
    EXPECT_EQ(l.ObjetCertificat, u"Certificat introuvable 01ABFF");
  }
  // Placed after the table, whose cases need no real certificate and so still run without openssl.
  if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  const Ref<ICertificat> serveur = test::PkiEssai::Get().Certificat("serveur");
  OuvrirMagasinSysteme(u"Serveurs", true)->Ajouter(serveur, u"");
  TypeLiaisonCertificat l = AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(kFamilleIPv4, "0.0.0.0", 443),
                                                  serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  l.MajChampsCalcules();  // not in "MY"
  EXPECT_EQ(l.ObjetCertificat, u"Certificat introuvable " + ConvertirOctetsEnHexa(l.EmpreinteCertificat, true));
  // The same thumbprint is found once the binding names the store that holds the certificate; the
  // text changes at the next MajChampsCalcules, not at the assignment.
  l.NomMagasin = u"Serveurs";
  l.MajChampsCalcules();
  EXPECT_EQ(l.ObjetCertificat, u"FR, Kerbel, localhost");
}

TEST_F(AdminConfigHttpEssai, BindingsListByHostNameFirstAndEachCertificateOfThePortIsChecked) {
  if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  const test::PkiEssai& pki = test::PkiEssai::Get();
  // The root must be trusted for the server certificate to pass the check of port 443 further
  // down.
  OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(pki.Certificat("racine"), u"");
  const Ref<ICertificat> serveur = OuvrirMagasinSysteme(u"MY", true)->Ajouter(pki.AvecCle("serveur"), u"");
  const Ref<ICertificat> client = OuvrirMagasinSysteme(u"MY", true)->Ajouter(pki.AvecCle("client"), u"");

  TAdminConfigHttp admin;
  admin.CreerLiaisonCertificat(AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(kFamilleIPv4, "0.0.0.0", 443),
                                                     serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE)));
  // Same address and port as the binding before, but with a host name: the two coexist because the
  // name is part of what identifies a binding.
  admin.CreerLiaisonCertificat(AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(kFamilleIPv4, "0.0.0.0", 443),
                                                     serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE), u"localhost"));
  // The address and port are already bound without a host name, so the creation fails although the
  // thumbprint differs. The message quotes ObjetCertificat as set by the caller.
  test::AttendreException(
      [&] {
        TypeLiaisonCertificat l = AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(kFamilleIPv4, "0.0.0.0", 443), {1});
        l.ObjetCertificat = u"CN=x";
        admin.CreerLiaisonCertificat(l);
      },
      [](const Exception& AE) {
        EXPECT_EQ(AE.Message().rfind(u"La création de la liaison avec le certificat CN=x a échoué (0x00000011) : ", 0),
                  0u);
      });

  std::vector<TypeLiaisonCertificat> liste = admin.ListerLiaisonsCertificats();
  ASSERT_EQ(liste.size(), 2u);
  // The binding by host name was created second but is listed first.
  EXPECT_EQ(liste[0].StrHote, u"localhost");
  EXPECT_EQ(liste[1].StrHote, u"Hôte par défaut pour IP v4");
  EXPECT_EQ(liste[1].ObjetCertificat, u"FR, Kerbel, localhost");
  {
    TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
    // The restrictions are shared by the whole process, so they are saved here and put back at the
    // end of the block. Each administration object is built after its flag is set: without SNI the
    // binding by host name disappears, leaving 1 of 2; without the HTTP API both lists are empty.
    const TypeRestrictionsApiWindows avant = restrictions;
    restrictions.SansSupportSni = true;
    TAdminConfigHttp sansSni;
    EXPECT_EQ(sansSni.ListerLiaisonsCertificats().size(), 1u);
    restrictions.SansSupportHttpApi = true;
    TAdminConfigHttp sansApi;
    EXPECT_TRUE(sansApi.ListerLiaisonsCertificats().empty() && sansApi.ListerReservationsUrl().empty());
    restrictions = avant;
  }

  EXPECT_NO_THROW(admin.VerifierLiaisonsCertificatsAveclePort(443));
  test::AttendreException([&] { admin.VerifierLiaisonsCertificatsAveclePort(8443); },
                          u"Aucune liaison avec un certificat n'a été définie pour le port 8443.");
  // The client certificate can be bound, since creation does not check its usage; the check of the
  // port then refuses it for lacking server authentication.
  admin.CreerLiaisonCertificat(AdminHttpEssaiLiaison(AdminHttpEssaiAdresse(kFamilleIPv4, "127.0.0.1", 8443),
                                                     client->Empreinte(BCRYPT_SHA1_ALG_HANDLE)));
  test::AttendreException([&] { admin.VerifierLiaisonsCertificatsAveclePort(8443); },
                          u"La liaison pour Masque réseau IP v4 : 127.0.0.1:8443 est invalide : " +
                              String(RS_CertificatSansAuthentificationServeur));

  admin.SupprimerLiaisonCertificat(liste[0]);
  EXPECT_EQ(admin.ListerLiaisonsCertificats().size(), 2u);
  test::AttendreException(
      [&] { admin.SupprimerLiaisonCertificat(liste[0]); },
      [](const Exception& AE) {
        EXPECT_EQ(AE.Message().rfind(u"La suppression de la liaison avec le certificat FR, Kerbel, localhost "
                                     u"a échoué (0x00000002) : ",
                                     0),
                  0u);
      });
}

TEST_F(AdminConfigHttpEssai, AStoreThisUserCannotWriteIsReportedAndRefusesChanges) {
  TAdminConfigHttp proprietaire;
  proprietaire.CreerReservation(TypeReservationUrl::Create(u"http://+:80/", u"D:"));
  const std::string fichier = FichierConfigServeurHttp();
  const std::filesystem::path dossier = std::filesystem::path(fichier).parent_path();
  const bool root = geteuid() == 0;
  // Root writes whatever the modes say: the check runs as nobody, who may read the store only.
  ASSERT_EQ(chmod(dossier.parent_path().c_str(), 0755), 0);
  // An ordinary user owns the store, so the write permission is taken from the file and from its
  // folder, where a replacement file could otherwise be created.
  if (!root) {
    ASSERT_EQ(chmod(fichier.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dossier.c_str(), 0555), 0);
  }
  // A child process is used because root cannot be regained after setuid. It leaves by _exit, so
  // the fixture's clean-up does not run twice, and its exit code from 10 to 15 tells the parent
  // which step failed.
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    if (root && setuid(65534) != 0) _exit(10);
    try {
      TAdminConfigHttp admin;
      // Refused access is reported by the flags and not by an exception from the constructor; the
      // existing reservation stays readable.
      if (!admin.FAccesRefuse || admin.FHttpInitializeOk) _exit(11);
      if (admin.ListerReservationsUrl().size() != 1) _exit(12);
      try {
        admin.CreerReservation(TypeReservationUrl::Create(u"http://+:81/", u"D:"));
        _exit(13);
      } catch (const Exception& e) {
        if (e.Message().rfind(u"La réservation du préfixe d'URL http://+:81/ a échoué (0x0000000D) : ", 0) != 0)
          _exit(14);
      }
    } catch (...) {
      _exit(15);
    }
    _exit(0);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  // The modes are given back before the child's status is examined, so a failed check cannot leave
  // a folder that the fixture is unable to empty.
  chmod(dossier.c_str(), 0755);
  chmod(fichier.c_str(), 0644);
  // A child killed by a signal has no exit code, so a normal end is required before the code is
  // read.
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

}  // namespace
}  // namespace orv
