/*
 * Tests the requests that ask a customer site for access: how the answer is interpreted, what is
 * signed, where the request goes and which headers it carries. The fourth test runs the full path
 * against a python3 peer, from the signed request through the idle loop to the consumer; the
 * others call the functions directly. ExploitantEssai records what the consumer is asked to do, so
 * a test compares lists of texts. The options and the maker's parameters are global, so the tests
 * that change them put them back.
 */
#include "assistance/service/AccesSiteClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assistance/modele/LiensKerbel.h"
#include "assistance/tests/PairAssistanceEssai.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// What the answer asked for: "ouvrir <address>" or "<title> | <text>".
class ExploitantEssai : public TObjetInterfacable, public IExploitantReponseAccesSiteClient {
  ORV_CLASSE(ExploitantEssai, TObjetInterfacable, IExploitantReponseAccesSiteClient)
public:
  ExploitantEssai() : TObjetInterfacable(true) {}
  void OuvrirAdresse(const String& AAdresse) override { Actes.push_back("ouvrir " + UTF8Encode(AAdresse)); }
  void AfficherMessage(const String& ATitre, const String& ATexte) override {
    Actes.push_back(UTF8Encode(ATitre) + " | " + UTF8Encode(ATexte));
  }
  std::vector<std::string> Actes;
};

TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

TEST(AccesSiteClient, TheAnswerOpensASecurePageOrSaysWhatWentWrong) {
  const std::string inattendue = "F | Une erreur inattendue s'est produite sur le serveur";
  struct Cas {
    std::string Reponse;
    std::vector<std::string> Actes;
  };
  // Code 150 shows the server's message alone. Codes 100 and 200 give the general text with the
  // code but not the message "m", and 250 gives both; a code that is not a number is quoted as it
  // came. A well-formed document with an unknown root does nothing, while text that is not XML, or
  // no text, counts as an unavailable service. The address with a space is refused although it
  // begins with https.
  for (const Cas& c : std::vector<Cas>{
           {"<login><url>https://forum.essai/session?k=1</url></login>", {"ouvrir https://forum.essai/session?k=1"}},
           {"<login><url>http://forum.essai/</url></login>",
            {"F | L'adresse \"http://forum.essai/\" reçue du serveur n'est pas une adresse sécurisée (https) : elle "
             "n'a pas été ouverte."}},
           {"<login><url>https://forum.essai/ -x</url></login>",
            {"F | L'adresse \"https://forum.essai/ -x\" reçue du serveur n'est pas une adresse sécurisée (https) : "
             "elle n'a pas été ouverte."}},
           {"<erreur><code>150</code><message>Compte suspendu</message></erreur>", {"F | Compte suspendu"}},
           {"<erreur><code>200</code><message>m</message></erreur>", {inattendue + " (code = 200)."}},
           {"<erreur><code>100</code><message>m</message></erreur>", {inattendue + " (code = 100)."}},
           {"<erreur><code>250</code><message>Base pleine</message></erreur>",
            {inattendue + ".\r\n\r\nMessage renvoyé par le serveur : Base pleine (code = 250)."}},
           {"<erreur><code>abc</code><message>m</message></erreur>", {inattendue + " (code = abc)."}},
           {"<autre/>", {}},
           {"pas du XML", {"F | Ce service est momentanément indisponible, veuillez réessayer ultérieurement."}},
           {"", {"F | Ce service est momentanément indisponible, veuillez réessayer ultérieurement."}},
       }) {
    SCOPED_TRACE(c.Reponse);
    ExploitantEssai exploitant;
    ExploiterReponseAccesSiteClient(Octets(c.Reponse), nullptr, u"F", exploitant);
    EXPECT_EQ(exploitant.Actes, c.Actes);
  }
  ExploitantEssai exploitant;
  // The body alone would open a page: an exception from the request wins over it, and its text
  // follows the general one after a blank line.
  ExploiterReponseAccesSiteClient(Octets("<login><url>https://x.essai/</url></login>"),
                                  std::make_exception_ptr(Exception(u"Service Unavailable")), u"F", exploitant);
  EXPECT_EQ(exploitant.Actes, std::vector<std::string>{"F | Ce service est momentanément indisponible, veuillez "
                                                       "réessayer ultérieurement.\r\n\r\nService Unavailable"});
}

TEST(AccesSiteClient, TheDocumentAndItsSignatureFollowEveryByte) {
  const TSerialisateurXML document(46000.5, u"16335", u"FR", u"fr-FR", u"Orvalis", TypeVersion{2026, 4, 6, 0}, true,
                                   false, u"", false, u"", u"", u"");
  const TBytes corps = document.Contenu();
  const std::string texte(corps.begin(), corps.end());
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><connection version=\"1.0\"><date>", 0), 0u)
      << texte;
  EXPECT_EQ(texte.find('\n'), std::string::npos) << "not indented";
  // Checked as one run of text to fix the order of the elements; the check stops at the release
  // element, whose content is left open.
  EXPECT_NE(texte.find("<idclient>16335</idclient><distribution>FR</distribution><langue>fr-FR</langue>"
                       "<produit>Orvalis</produit><release>"),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find("</release><estadmin>false</estadmin></connection>"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("<nom>"), std::string::npos);

  // A SHA-256 digest is 32 bytes, hence 64 hexadecimal digits. It is taken over the body followed
  // by the key, which the "abc" and "def" check below shows against a known value.
  const String jeton = JetonAccesSiteClient(corps, u"cle");
  EXPECT_EQ(jeton.size(), 64u);
  EXPECT_EQ(jeton.find_first_not_of(u"0123456789abcdef"), String::npos);
  // The known digest of "abc" followed by "def".
  EXPECT_EQ(JetonAccesSiteClient(Octets("abc"), u"def"),
            u"bef57ec7f53a6d40beb640a780a639c83bc29ac8a9816f1fc6c5c6dcd93c4721");
  // The same arguments except the date, so the token can differ through that alone.
  const TSerialisateurXML autreDate(46000.75, u"16335", u"FR", u"fr-FR", u"Orvalis", TypeVersion{2026, 4, 6, 0}, true,
                                    false, u"", false, u"", u"", u"");
  EXPECT_NE(JetonAccesSiteClient(autreDate.Contenu(), u"cle"), jeton);
}

TEST(AccesSiteClient, TheForumAddressFollowsTheOptionsAndTheCountry) {
  // A copy of the global options, put back at the end; the EXPECT checks do not leave the test on
  // failure, so that line is reached.
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  EXPECT_EQ(AdresseDemandeAccesForum(u"FR"), ParametresKerbel().HoteForum + u"/token/");
  EXPECT_EQ(AdresseDemandeAccesForum(u"IT"), ParametresKerbel().HoteForumItalie + u"/token/");
  OptionsCommunProduits().DemandeAccesForum.urlactive = true;
  OptionsCommunProduits().DemandeAccesForum.url = u"https://essai.example/t/";
  // An active option wins over the country, and its address is used whole, without "/token/"
  // added.
  EXPECT_EQ(AdresseDemandeAccesForum(u"IT"), u"https://essai.example/t/");
  OptionsCommunProduits() = avant;
}

// The forum's page checks the signature with its key and answers; the answer reaches the consumer
// through the idle loop.
TEST(AccesSiteClient, TheSignedRequestReachesTheForumAndItsAnswerTheConsumer) {
  test::DossierTemporaire dossier;
  const std::string cle = "cle-essai-forum";
  const test::PairAssistanceEssai pair(dossier.Chemin(), {}, {}, cle);
  if (pair.Port() == 0) {
    // Where CI is set, a peer that does not start is a failure, so the test cannot silently go
    // unrun there; elsewhere it is skipped.
    if (std::getenv("CI")) FAIL() << "the assistance peer did not start";
    GTEST_SKIP() << "python3 did not start the assistance peer";
  }
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  const TypeParametresKerbel parametres = ParametresKerbel();
  TypeParametresKerbel essai = parametres;
  // The peer was given the same key, so that it can check the token and report the outcome in
  // jeton_valide.
  essai.CleSignatureForum = UTF8ToString(cle);
  DefinirParametresKerbel(essai);
  OptionsCommunProduits().DemandeAccesForum.urlactive = true;
  OptionsCommunProduits().DemandeAccesForum.url = pair.Adresse(u"/token/");
  const Ref<ISessionsClientsHttp> sessions =
      Creer<TSessionsClientsHttp>(true, String(dossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
        return Ref<IPersistanceParametresApplicatifPartages>(
            TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
      });
  pair.Script({R"({"code": 200, "corps": "<erreur><code>150</code><message>Compte inconnu</message></erreur>"})"});
  const Ref<ExploitantEssai> exploitant = Creer<ExploitantEssai>();
  // Three rounds with one consumer: the scripted refusal, then the peer's own answer as the script
  // is used up, then a connection closed without an answer.
  for (int i = 0; i < 3; ++i) {
    const Ref<TServiceDemandeAccesForum> service =
        TServiceDemandeAccesForum::DemanderAcces(*sessions, Ref<IExploitantReponseAccesSiteClient>(exploitant.get()),
                                                 u"16335", u"FR", u"Orvalis", TypeVersion{2026, 4, 6, 0}, true);
    // The peer answers at once; the bound only keeps a fault from hanging the test.
    for (int tour = 0; tour < 6000 && !service->Termine(); ++tour) {
      // No application loop runs here, so the idle step that polls the request is called by hand.
      // 6000 turns of 5 ms allow at least 30 s.
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (i == 1) pair.Script({R"({"fermer": true})"});
  }
  // Restored before the ASSERT lines, which leave the test on failure and would otherwise hand the
  // test key and address to the tests that follow.
  DefinirParametresKerbel(parametres);
  OptionsCommunProduits() = avant;

  const std::vector<nlohmann::json> requetes = pair.Requetes();
  // Entries 0 and 1 are read below, so fewer must stop the test; the number of entries for the
  // closed connection is left open.
  ASSERT_GE(requetes.size(), 2u);
  EXPECT_EQ(requetes[0]["chemin"], "/token/");
  EXPECT_TRUE(requetes[0]["jeton_valide"].get<bool>());
  EXPECT_TRUE(requetes[1]["jeton_valide"].get<bool>());
  EXPECT_EQ(test::PairAssistanceEssai::Entete(requetes[0], "Content-Type"), "application/xml; charset=\"utf-8\"");
  EXPECT_NE(requetes[0]["corps"].get<std::string>().find("<estadmin>true</estadmin>"), std::string::npos);
  EXPECT_EQ(requetes[0]["corps"].get<std::string>().find(cle), std::string::npos) << "the key is never sent";
  ASSERT_EQ(exploitant->Actes.size(), 3u);
  EXPECT_EQ(exploitant->Actes[0], "Accéder au forum de discussion | Compte inconnu");
  EXPECT_EQ(exploitant->Actes[1], "ouvrir https://forum.essai/session");
  EXPECT_EQ(exploitant->Actes[2].rfind("Accéder au forum de discussion | Ce service est momentanément indisponible, "
                                       "veuillez réessayer ultérieurement.\r\n\r\n",
                                       0),
            0u)
      << exploitant->Actes[2];
}

TEST(AccesSiteClient, TheHeadersEndWithTheTokenAndNoLineEnd) {
  test::DossierTemporaire dossier;
  const Ref<ISessionsClientsHttp> sessions =
      Creer<TSessionsClientsHttp>(true, String(dossier.Sous("config")), u"Essai/1.0", [](const String& AFichier) {
        return Ref<IPersistanceParametresApplicatifPartages>(
            TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
      });
  const TSerialisateurXML document(46000.5, u"1", u"FR", u"fr-FR", u"P", TypeVersion{1, 0, 0, 0}, true, true, u"",
                                   false, u"", u"", u"");
  const auto thread = TServiceAccesSiteClient_Base::PreparerEnvoi(*sessions, u"https://f.example/token/", document);
  // Comparing the whole string also proves that nothing follows the token. The token is computed
  // here from a second call of Contenu, so the same document has to give the same bytes each time.
  const String attendu = u"Content-Type: application/xml; charset=\"utf-8\"\r\nX-Token: " +
                         JetonAccesSiteClient(document.Contenu(), ParametresKerbel().CleSignatureForum);
  EXPECT_EQ(thread->FEntetes, attendu);
  EXPECT_EQ(thread->FMethode, u"POST");
}

}  // namespace
}  // namespace orv
