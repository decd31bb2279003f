/*
 * Exercises the TLS context as a state machine that never touches a socket itself: received bytes
 * go in through AjouterDonneesRecues, and bytes to send come out of RecupererDonneesAEmettre. Some
 * tests join a client and a server in memory with EchangerDonnees, others drive the client against
 * a real openssl server through Connecter. Demarrer must come first, and Chiffrer needs an
 * established context. The last test covers the checks made on a server certificate before it is
 * used. Certificates come from PkiEssai, and the trust decisions depend on what each test puts in
 * the system stores.
 */
#include "system/crypto/ContexteSecuriteTLS.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "system/crypto/MagasinCertificats.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/tests/PkiEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::PkiEssai;

constexpr uint32_t kTlsEssaiFlagsClient = 0x801C;
constexpr uint32_t kTlsEssaiFlagsServeur = 0x1001C;

TBytes TlsEssaiOctets(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

String TlsEssaiTexte(const TBytes& AOctets) {
  return UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
}

// Searching backwards from position 0 can only match at the start, so this is a prefix test that
// doesn't scan the rest of the text.
bool TlsEssaiCommencePar(const String& ATexte, StringView ADebut) { return ATexte.rfind(ADebut, 0) == 0; }

class ContexteTlsEssai : public testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp at once and the test body isn't run, so no test asks for a
    // certificate that could not be made.
    if (!PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
    // The client trusts the test root through the machine's "ROOT" store.
    OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(Pki().Certificat("racine"), u"");
  }
  const PkiEssai& Pki() const { return PkiEssai::Get(); }

  // Old protocols are refused unless AAnciens is true; the host name checked against the server's
  // certificate is "localhost".
  Ref<IContexteSecuriteTLS> Client(bool AAnciens = false) {
    return CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", AAnciens, {}, kTlsEssaiFlagsClient));
  }
  // The server needs the private key along with the certificate, hence AvecCle and not Certificat.
  Ref<IContexteSecuriteTLS> Serveur(const std::string& ACertificat = "serveur") {
    return CreerContexteSecuriteTLS(CreerIdentificationTLSServeur(Pki().AvecCle(ACertificat), false,
                                                                  kTlsEssaiFlagsServeur));
  }

  // Drives the context over a socket until it is established (or raises); then reads what the
  // peer still sends within a short time.
  static void Connecter(IContexteSecuriteTLS& AContexte, int ASocket) {
    // Demarrer prepares the client's first message without sending it; the first turn of the loop
    // does that, before waiting for an answer.
    AContexte.Demarrer();
    for (int tours = 0; tours < 50; ++tours) {
      Envoyer(AContexte, ASocket);
      pollfd p{ASocket, POLLIN, 0};
      const bool etabli = AContexte.Etat() == TypeEtatContexteTLS::ECT_Etabli;
      // Before the handshake ends, 5 seconds of silence is a failure. Once established, 300 ms of
      // silence is the normal way out: the wait is there because a TLS 1.3 server may still send
      // session tickets after the handshake. The limit of 50 turns keeps a talkative peer from
      // holding the test forever.
      if (::poll(&p, 1, etabli ? 300 : 5000) <= 0) {
        if (etabli) return;
        FAIL() << "no answer from the server";
      }
      uint8_t tampon[16384];
      const ssize_t n = ::recv(ASocket, tampon, sizeof tampon, 0);
      // A connection closed by the peer ends the exchange without a failure, so callers must check
      // the state, or expect the exception, themselves.
      if (n <= 0) return;
      // A refusal by the context, or an alert from the peer, is raised here and passes through
      // Connecter to the test.
      AContexte.AjouterDonneesRecues(TBytes(tampon, tampon + n));
    }
  }
  static void Envoyer(IContexteSecuriteTLS& AContexte, int ASocket) {
    const TBytes sortie = AContexte.RecupererDonneesAEmettre();
    if (!sortie.empty()) {
      // MSG_NOSIGNAL makes a send to a closed connection return an error; otherwise SIGPIPE would
      // end the whole test process. A partial send counts as a failure, since the rest isn't sent
      // again.
      ASSERT_EQ(::send(ASocket, sortie.data(), sortie.size(), MSG_NOSIGNAL), ssize_t(sortie.size()));
    }
  }

  // As a member it is built before SetUp opens the first store, and it lives until the test is
  // over.
  test::MagasinsEssai FMagasins;
};

TEST_F(ContexteTlsEssai, InMemoryExchange) {
  Ref<IContexteSecuriteTLS> client = Client();
  Ref<IContexteSecuriteTLS> serveur = Serveur();
  EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Initial);
  client->Demarrer();
  serveur->Demarrer();
  EchangerDonnees(*client, *serveur);
  ASSERT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Etabli);
  ASSERT_EQ(serveur->Etat(), TypeEtatContexteTLS::ECT_Etabli);
  // Set to the opposite of the expected result, so the test fails if Description leaves it
  // untouched.
  bool obsolete = true;
  EXPECT_EQ(client->Description(obsolete), u"TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)");
  EXPECT_FALSE(obsolete);

  // A record cut in two: the first part is kept, the rest completes it.
  client->Chiffrer(TlsEssaiOctets("Coucou serveur !"));
  TBytes record = client->RecupererDonneesAEmettre();
  // A TLS record starts with a 5-byte header, so 7 bytes give the length and only 2 bytes of the
  // body. The return value is false because there is nothing to read yet; the second call supplies
  // the rest and returns true.
  EXPECT_FALSE(serveur->AjouterDonneesRecues(TBytes(record.begin(), record.begin() + 7)));
  EXPECT_TRUE(serveur->RecupererDonnees().empty());
  EXPECT_TRUE(serveur->AjouterDonneesRecues(TBytes(record.begin() + 7, record.end())));
  EXPECT_EQ(TlsEssaiTexte(serveur->RecupererDonnees()), u"Coucou serveur !");

  // Two records at once, and a text longer than one record.
  serveur->Chiffrer(TlsEssaiOctets("Coucou "));
  serveur->Chiffrer(TlsEssaiOctets("client !"));
  // Both records leave in a single block, and one call decrypts them both: the two texts come back
  // joined, in the order they were written.
  EXPECT_TRUE(client->AjouterDonneesRecues(serveur->RecupererDonneesAEmettre()));
  EXPECT_EQ(TlsEssaiTexte(client->RecupererDonnees()), u"Coucou client !");
  // A record carries at most 16384 bytes of plain text, so 40000 bytes need at least three, for
  // example 16384 + 16384 + 7232. The receiver must put them together again.
  const TBytes long_(40000, 'x');
  client->Chiffrer(long_);
  EchangerDonnees(*client, *serveur);
  EXPECT_EQ(serveur->RecupererDonnees(), long_);

  // The close: the server sees the client's notification and ends.
  client->Fermer();
  // Fermer doesn't close the client at once: its notification still has to be fetched and
  // delivered, which the next exchange does.
  EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Fermeture);
  EchangerDonnees(*client, *serveur);
  EXPECT_EQ(serveur->Etat(), TypeEtatContexteTLS::ECT_Ferme);
  // Closing a context already closed by its peer is allowed and leaves the state as it is.
  serveur->Fermer();
  EXPECT_EQ(serveur->Etat(), TypeEtatContexteTLS::ECT_Ferme);
}

TEST_F(ContexteTlsEssai, StatesGuardTheOperations) {
  Ref<IContexteSecuriteTLS> client = Client();
  // The number at the end of the message is the state that was found: 0 before Demarrer, 1 after
  // it.
  test::AttendreException([&] { client->Chiffrer(TlsEssaiOctets("x")); },
                          u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas "
                          u"dans l'état attendu (0).");
  EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Abandonne);

  // A call in the wrong state abandons the context for good, so each case starts with a new one.
  client = Client();
  client->Demarrer();
  test::AttendreException([&] { client->Demarrer(); },
                          u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas "
                          u"dans l'état attendu (1).");
  EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Abandonne);
  // Demarrer had prepared a first message; after the abandonment it is dropped, so a caller that
  // keeps sending puts nothing on the wire.
  EXPECT_TRUE(client->RecupererDonneesAEmettre().empty());

  // Closing during the handshake abandons.
  client = Client();
  client->Demarrer();
  EXPECT_THROW(client->Fermer(), Exception);
  EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Abandonne);
  // With no negotiated suite to read, Description still returns a text and doesn't raise, and it
  // reports the unknown suite as obsolete.
  bool obsolete = false;
  EXPECT_EQ(client->Description(obsolete),
            u"0x00000000, Les informations sur la suite de chiffrement ne sont pas accessibles.");
  EXPECT_TRUE(obsolete);
}

TEST_F(ContexteTlsEssai, ClientChecksTheServer) {
  // A certificate for another name, and one of an unknown authority.
  const struct {
    const char16_t* Nom;
    const char* Certificat;
  } cas[] = {{u"autre.essai", "serveur"}, {u"localhost", "etranger"}};
  // In the first case the authority is known but the name differs; in the second the authority is
  // the problem. Only the start of the message is compared, because the code after "0x" depends on
  // the cause.
  for (const auto& c : cas) {
    Ref<IContexteSecuriteTLS> client =
        CreerContexteSecuriteTLS(CreerIdentificationTLSClient(c.Nom, false, {}, kTlsEssaiFlagsClient));
    Ref<IContexteSecuriteTLS> serveur = Serveur(c.Certificat);
    client->Demarrer();
    serveur->Demarrer();
    test::AttendreException(
        [&] { EchangerDonnees(*client, *serveur); },
        [](const Exception& AE) {
          EXPECT_TRUE(TlsEssaiCommencePar(AE.Message(), u"Impossible de sécuriser l'échange avec TLS (0x"))
              << UTF8Encode(AE.Message());
        });
    // The exception comes out of EchangerDonnees, but it is the client that must have given up.
    EXPECT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Abandonne) << c.Certificat;
  }
}

TEST_F(ContexteTlsEssai, AgainstOpensslServer) {
  // An unknown authority fails the handshake.
  {
    test::ServeurOpensslEssai serveur({"-cert", Pki().Pem("etranger"), "-key", Pki().Cle("etranger")});
    const int s = serveur.Connecter();
    ASSERT_GE(s, 0);
    Ref<IContexteSecuriteTLS> client = Client();
    test::AttendreException(
        [&] { Connecter(*client, s); },
        [](const Exception& AE) {
          EXPECT_TRUE(TlsEssaiCommencePar(AE.Message(), u"Impossible de sécuriser l'échange avec TLS (0x"))
              << UTF8Encode(AE.Message());
        });
    ::close(s);
  }
  // TLS 1.1 only: refused unless old protocols are allowed.
  test::ServeurOpensslEssai ancien({"-cert", Pki().Pem("serveur"), "-key", Pki().Cle("serveur"), "-tls1_1", "-cipher",
                                    "DEFAULT:@SECLEVEL=0"});
  // One server serves both turns, with a new connection for each. It runs at security level 0
  // because recent OpenSSL versions refuse TLS 1.1 at higher levels.
  for (bool anciens : {false, true}) {
    const int s = ancien.Connecter();
    ASSERT_GE(s, 0);
    Ref<IContexteSecuriteTLS> client = Client(anciens);
    if (!anciens) {
      EXPECT_THROW(Connecter(*client, s), Exception);
    } else {
      Connecter(*client, s);
      ASSERT_EQ(client->Etat(), TypeEtatContexteTLS::ECT_Etabli);
      bool obsolete = false;
      const String description = client->Description(obsolete);
      EXPECT_TRUE(TlsEssaiCommencePar(description, u"TLS 1.1, TLS_")) << UTF8Encode(description);
      // Allowing an old protocol doesn't hide its age: the connection is established and still
      // reported as obsolete.
      EXPECT_TRUE(obsolete);
    }
    ::close(s);
  }
}

TEST_F(ContexteTlsEssai, ClientCertificateRequested) {
  // "-Verify" makes the client certificate mandatory. With TLS 1.2 the server checks it before the
  // client's handshake is complete, so a refusal arrives during the handshake; with TLS 1.3 the
  // client could already be established.
  test::ServeurOpensslEssai serveur({"-cert", Pki().Pem("serveur"), "-key", Pki().Cle("serveur"), "-Verify", "1",
                                     "-CAfile", Pki().Pem("racine"), "-tls1_2"});
  // No certificate of "MY" suits: the handshake goes on without one.
  int s = serveur.Connecter();
  ASSERT_GE(s, 0);
  Ref<TContexteSecuriteTLS> premier =
      Creer<TContexteSecuriteTLS>(CreerIdentificationTLSClient(u"localhost", false, {}, kTlsEssaiFlagsClient));
  // Both endings are accepted: the server's alert raises an exception, while a plain close makes
  // Connecter return.
  try {
    Connecter(*premier, s);
  } catch (const Exception& e) {
    // The server then refuses the handshake without certificate: its alert, not ours.
    EXPECT_TRUE(TlsEssaiCommencePar(e.Message(), u"Impossible de sécuriser l'échange avec TLS (0x"))
        << UTF8Encode(e.Message());
  }
  ::close(s);
  // The handshake has changed the identification: it found no certificate and added the flag for
  // supplied credentials, which kTlsEssaiFlagsClient doesn't contain.
  auto* suite = dynamic_cast<TInfoIdentificationTLS*>(premier->Identification().get());
  ASSERT_NE(suite, nullptr);
  EXPECT_FALSE(suite->Certificat());
  EXPECT_TRUE(suite->FlagsContexte() & ISC_REQ_USE_SUPPLIED_CREDENTIALS);

  // A second request with those credentials names the authority.
  s = serveur.Connecter();
  ASSERT_GE(s, 0);
  // Reusing the first context's identification carries that flag over. The client then takes the
  // lack of a certificate as final and raises its own error, without waiting for the server's
  // alert.
  Ref<IContexteSecuriteTLS> second = CreerContexteSecuriteTLS(premier->Identification());
  test::AttendreException([&] { Connecter(*second, s); },
                          u"Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
                          u"certification : CN=Essai Racine, O=Kerbel, C=FR");
  ::close(s);

  // With a suitable certificate in "MY", it is offered and accepted.
  OuvrirMagasinSysteme(u"MY", false)->Ajouter(Pki().AvecCle("client"), u"");
  s = serveur.Connecter();
  ASSERT_GE(s, 0);
  Ref<TContexteSecuriteTLS> troisieme =
      Creer<TContexteSecuriteTLS>(CreerIdentificationTLSClient(u"localhost", false, {}, kTlsEssaiFlagsClient));
  Connecter(*troisieme, s);
  EXPECT_EQ(troisieme->Etat(), TypeEtatContexteTLS::ECT_Etabli);
  ASSERT_TRUE(troisieme->Identification()->Certificat());
  // The certificate chosen during the handshake is recorded in the identification. The simple form
  // gives the values without their keys, country first, whereas the message above starts with CN.
  EXPECT_EQ(troisieme->Identification()->Certificat()->NomSujet(CERT_SIMPLE_NAME_STR), u"FR, Kerbel, Client Essai");
  ::close(s);
}

TEST_F(ContexteTlsEssai, ServerCertificateTest) {
  // Success is simply the absence of an exception; the second call uses the same certificate and
  // fails on the name alone.
  TesterEchangesTLS(u"localhost", Pki().AvecCle("serveur"));
  EXPECT_THROW(TesterEchangesTLS(u"autre.essai", Pki().AvecCle("serveur")), Exception);

  const struct {
    const char* Certificat;
    bool AvecCle;
    const char16_t* Message;
  } cas[] = {
      {"racine", true,
       u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant."},
      {"client", true,
       u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant."},
      {"serveur", false, u"Le certificat ne convient pas car il n'y a pas de clé privée associée."},
      {"expire", true, u"Le certificat n'est valide que du 01/01/2020 au 01/01/2021."},
  };
  for (const auto& c : cas) {
    // "serveur" is taken without its key here, so the missing key is its only fault; the same
    // certificate with its key passes below.
    Ref<ICertificat> certificat = c.AvecCle ? Pki().AvecCle(c.Certificat) : Pki().Certificat(c.Certificat);
    test::AttendreException([&] { VerifierCertificatServeur(certificat, false); }, c.Message);
  }
  // A null certificate gets a readable message of its own.
  test::AttendreException([&] { VerifierCertificatServeur(Ref<ICertificat>(), false); }, RS_CertificatIntrouvable);
  VerifierCertificatServeur(Pki().AvecCle("serveur"), false);

  // The intermediate authority only in the user's store: missing for the machine.
  OuvrirMagasinSysteme(u"CA", false)->Ajouter(Pki().Certificat("intermediaire"), u"");
  test::AttendreException([&] { VerifierCertificatServeur(Pki().AvecCle("feuille"), false); },
                          RS_CertificatChaineIncomplete);
  // An administrator adds it to the machine's "CA" store.
  VerifierCertificatServeur(Pki().AvecCle("feuille"), true);
  Ref<ICertificat> ajoute = OuvrirMagasinSysteme(u"CA", true)->ChercherParEmpreinte(
      Pki().Certificat("intermediaire")->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  EXPECT_TRUE(ajoute);
  VerifierCertificatServeur(Pki().AvecCle("feuille"), false);
}

}  // namespace
}  // namespace orv
