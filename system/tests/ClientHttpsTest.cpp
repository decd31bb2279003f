// The HTTP client against openssl s_server: the server's certificate is verified against the
// certificate stores, and a server that asks for a client certificate gets the request without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/AttenteBloquante.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/http/ClientHttp.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/tests/PkiEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TEST(ClientHttpsEssai, VerificationDuServeur) {
  if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  const test::PkiEssai& pki = test::PkiEssai::Get();
  test::MagasinsEssai magasins;
  // The server also asks for a client certificate, which the client does not have.
  test::ServeurOpensslEssai serveur({"-cert", pki.Pem("serveur"), "-key", pki.Cle("serveur"), "-verify", "1"});
  TSessionClientsHttp session(
      TypeInfoCreationSessionClientsHttp{u"Essai/1.0", {WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, false, false, false});
  TClientHttp client(session, u"127.0.0.1", uint16_t(serveur.Port()));
  const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
  auto requete = [&] {
    return std::make_unique<TRequeteHttp>(client, attente, u"GET", u"/", true, false, u"HTTP/1.1");
  };

  auto refusee = requete();
  test::AttendreException<EExceptionWinhttp>([&] { refusee->Executer({}, u"", false); },
                                             [](const EExceptionWinhttp& AE) {
                                               EXPECT_EQ(AE.FCode, ERROR_WINHTTP_SECURE_FAILURE);
                                               EXPECT_EQ(AE.Message(),
                                                         MessageErreurWinHttp(12175, u"API_SEND_REQUEST"));
                                             });
  OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(pki.Certificat("racine"), u"");
  auto acceptee = requete();
  acceptee->Executer({}, u"", false);
  EXPECT_EQ(acceptee->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), u"200");
  EXPECT_FALSE(acceptee->FReponse.empty());

  // A certificate without its private key is refused when it is set.
  auto sansCle = requete();
  test::AttendreException<EExceptionWinhttp>([&] { sansCle->AjouterCertificatClient(pki.Certificat("serveur")); },
                                             [](const EExceptionWinhttp& AE) {
                                               EXPECT_NE(AE.Message().find(u"(WinHttpSetOption, 47 - 0x00002F99)"),
                                                         String::npos);
                                             });
}

// Only the "ROOT" stores hold trust anchors: an authority in a "CA" store completes a chain the
// server sends short, and is never where a chain may end.
TEST(ClientHttpsEssai, LesMagasinsCaCompletentSansEtreRacines) {
  if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  const test::PkiEssai& pki = test::PkiEssai::Get();
  const struct {
    const char* Serveur;
    std::vector<std::pair<StringView, const char*>> Magasins;  // machine stores
    bool Acceptee;
  } cas[] = {
      {"serveur", {{u"CA", "racine"}}, false},
      {"etranger", {{u"CA", "autre"}, {u"ROOT", "racine"}}, false},
      {"feuille", {{u"ROOT", "racine"}}, false},
      {"feuille", {{u"ROOT", "racine"}, {u"CA", "intermediaire"}}, true},
      {"feuille", {{u"CA", "racine"}, {u"CA", "intermediaire"}}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Serveur) + " " + UTF8Encode(c.Magasins.front().first));
    test::MagasinsEssai magasins;
    for (const auto& [magasin, nom] : c.Magasins)
      OuvrirMagasinSysteme(magasin, true)->Ajouter(pki.Certificat(nom), u"");
    test::ServeurOpensslEssai serveur({"-cert", pki.Pem(c.Serveur), "-key", pki.Cle(c.Serveur)});
    TSessionClientsHttp session(
        TypeInfoCreationSessionClientsHttp{u"Essai/1.0", {WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, false, false, false});
    TClientHttp client(session, u"127.0.0.1", uint16_t(serveur.Port()));
    TRequeteHttp requete(client, Creer<TAttenteBloquante>(true), u"GET", u"/", true, false, u"HTTP/1.1");
    if (c.Acceptee) {
      requete.Executer({}, u"", false);
      EXPECT_EQ(requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), u"200");
    } else {
      test::AttendreException<EExceptionWinhttp>(
          [&] { requete.Executer({}, u"", false); },
          [](const EExceptionWinhttp& AE) { EXPECT_EQ(AE.FCode, ERROR_WINHTTP_SECURE_FAILURE); });
    }
  }
}

}  // namespace
}  // namespace orv
