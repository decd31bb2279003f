/*
 * Sends assistance requests through the client under test to a peer process on the loopback, then
 * checks both the result the user reads and the HTTP requests the peer recorded. The first fixture
 * points the program's shared options at that peer, in plain HTTP with the debug option on, and
 * puts the options back afterwards. A derived fixture turns debug off and works in HTTPS with a
 * peer of the test's own. Answers are scripted before the sending call, and the recorded requests
 * are read after it returns.
 */
#include "assistance/service/GestionContactAssistance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "assistance/modele/LiensKerbel.h"
#include "assistance/service/MailAssistance.h"
#include "assistance/tests/PairAssistanceEssai.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/Stream.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/tests/PkiEssai.h"
#include "system/tests/ProxysEssai.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The loopback assistance service: its answers scripted line by line, every request recorded.
class ContactAssistanceEssai : public testing::Test {
protected:
  // Saves the shared options before changing them. The debug option has to be on because the
  // peer's address is plain HTTP, which the client refuses otherwise.
  ContactAssistanceEssai() : FPair(FDossier.Chemin()) {
    FAvant = OptionsCommunProduits();
    OptionsCommunProduits().debug = true;
    Viser(FPair);
  }
  // The options are global to the program, so without this the peer's address and the debug flag
  // would leak into the next tests.
  ~ContactAssistanceEssai() override { OptionsCommunProduits() = FAvant; }

  // A port of 0 means the peer never announced itself. That skips the test on a developer's
  // machine but fails it where CI is set, so that the tests can't silently stop running there.
  void SetUp() override {
    if (FPair.Port() == 0) {
      if (std::getenv("CI")) FAIL() << "the assistance peer did not start";
      GTEST_SKIP() << "python3 did not start the assistance peer";
    }
  }

  // Works through the options and not through the client's own base address, since the test
  // address wins over it. Calling it again redirects the clients to another peer.
  static void Viser(const test::PairAssistanceEssai& APair) {
    OptionsCommunProduits().CourrierAssistance.urltestactive = true;
    OptionsCommunProduits().CourrierAssistance.urltest = APair.Adresse(u"/assistance/v1");
  }
  // Without ASessions, each call makes new sessions over the same configuration folder. The base
  // address is left empty because Viser has already set the test address.
  std::unique_ptr<TGestionContactAssistance> Client(Ref<ISessionsClientsHttp> ASessions = nullptr) {
    if (!ASessions)
      ASessions = Creer<TSessionsClientsHttp>(true, String(FDossier.Sous("config")), u"Essai/1.0", Ouverture());
    return std::make_unique<TGestionContactAssistance>(ASessions, Creer<TAttenteBloquante>(true), u"");
  }
  static TOuvertureParametresConfigClientsHttp Ouverture() {
    return [](const String& AFichier) {
      return Ref<IPersistanceParametresApplicatifPartages>(
          TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
    };
  }
  // Writes ATaille bytes and returns the path; 0 gives an empty file. The stream is a temporary,
  // so the file is flushed and closed before the path is handed out.
  String Fichier(const std::string& ANom, size_t ATaille) {
    const std::filesystem::path chemin = FDossier.Chemin() / ANom;
    std::ofstream(chemin, std::ios::binary) << std::string(ATaille, 'x');
    return UTF8ToString(chemin.string());
  }
  void Script(std::initializer_list<std::string> ALignes) { FPair.Script(ALignes); }
  std::vector<nlohmann::json> Requetes() { return FPair.Requetes(); }
  static std::string Entete(const nlohmann::json& ARequete, const std::string& ANom) {
    return test::PairAssistanceEssai::Entete(ARequete, ANom);
  }
  // The accent and the tags of the description let the first test check that they reach the JSON
  // body unchanged in UTF-8.
  static TMailAssistance Mail() {
    TMailAssistance mail;
    mail.Expediteur = u"cpe@lycee.example";
    mail.Destinataire = u"assistance@kerbel.example";
    mail.ClientId = u"C42";
    mail.Produit = u"Orvalis";
    mail.Sujet = u"Sauvegarde";
    mail.Description = u"<p>Échec</p>";
    return mail;
  }

  // Declared before the peer, which is started in this folder: members are built in this order and
  // destroyed in reverse, so the folder outlives the process.
  test::DossierTemporaire FDossier;
  test::PairAssistanceEssai FPair;
  TypeOptionsCommunProduits FAvant;
};

// The sizes sit on both sides of the chunk limit of 262144 bytes: a file of exactly that size goes
// whole, one byte more makes a second PUT, and an empty file makes none.
TEST_F(ContactAssistanceEssai, AttachmentsGoInChunksAndTheRequestNamesTheUploadedOnes) {
  TMailAssistance mail = Mail();
  mail.AjouterFichier(Fichier("juste.bin", 262144));
  mail.AjouterFichier(Fichier("plus.bin", 262145));
  mail.AjouterFichier(Fichier("vide.txt", 0));
  // Same name as the first file but only 10 bytes: the first one is kept, and the total stays at
  // 262144 + 262145 + 0.
  TBytesStream autre(TBytes(10, 'y'));
  mail.AjouterFlux(u"juste.bin", autre);
  EXPECT_EQ(mail.TailleTotale, 262144u + 262145u) << "a name already there is not counted";
  const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(), u"Votre demande a été envoyée avec succès.");
  const std::vector<nlohmann::json> requetes = Requetes();
  ASSERT_EQ(requetes.size(), 4u) << "three PUTs, no PUT for the empty file, then the POST";
  struct Cas {
    std::string Nom;
    int Taille;
    std::string Plage;
  };
  // Both bounds of a range are inclusive: 0-262143 is 262144 bytes, and the byte left over is
  // 262144-262144. A file that fits in one chunk carries no Content-Range.
  const Cas cas[] = {{"juste.bin", 262144, "<absent>"},
                     {"plus.bin", 262144, "bytes 0-262143/262145"},
                     {"plus.bin", 1, "bytes 262144-262144/262145"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requetes[i]["methode"], "PUT");
    EXPECT_EQ(requetes[i]["chemin"], "/assistance/v1/Upload");
    // For a PUT the peer records the number of bytes in the body; for the POST below, its text.
    EXPECT_EQ(requetes[i]["corps"], cas[i].Taille);
    EXPECT_EQ(Entete(requetes[i], "X-Upload-Content-Name"), cas[i].Nom);
    EXPECT_EQ(Entete(requetes[i], "Content-Range"), cas[i].Plage);
    EXPECT_EQ(Entete(requetes[i], "Content-Type"), "application/octet-stream");
    EXPECT_EQ(Entete(requetes[i], "Api-Key"), UTF8Encode(ParametresKerbel().CleApiAssistance));
  }
  EXPECT_EQ(requetes[3]["chemin"], "/assistance/v1/Mail");
  EXPECT_EQ(Entete(requetes[3], "Content-Type"), "application/json; charset=utf-8");
  // Compared as a whole text, so the order of the fields counts too. The empty file is missing
  // from PiecesJointes, as it was never uploaded and has no identifier.
  EXPECT_EQ(requetes[3]["corps"],
            "{\"AdresseExpediteur\":\"cpe@lycee.example\",\"AdresseDestinataire\":\"assistance@kerbel.example\","
            "\"ClientId\":\"C42\",\"NomProduit\":\"Orvalis\",\"Sujet\":\"Sauvegarde\",\"Corps\":\"<p>Échec</p>\","
            "\"PiecesJointes\":[{\"Nom\":\"juste.bin\",\"Identifiant\":\"id-juste.bin\"},"
            "{\"Nom\":\"plus.bin\",\"Identifiant\":\"id-plus.bin\"}]}");
}

// The file of 2 * 262144 + 5 = 524293 bytes takes three PUTs, of 262144, 262144 and 5 bytes, and
// the POST comes fourth. The first answer sets a cookie and the second sets none, so only the
// second PUT may carry one.
TEST_F(ContactAssistanceEssai, ThePartialUploadsCookieGoesBackWithoutItsAttributesAndAnEmptyOneDropsIt) {
  Script({R"({"code": 206, "entetes": [["Set-Cookie", "s=1; Path=/; HttpOnly"]]})", R"({"code": 206})"});
  TMailAssistance mail = Mail();
  mail.AjouterFichier(Fichier("trois.bin", 2 * 262144 + 5));
  const std::unique_ptr<TGestionContactAssistance> client = Client();
  client->EnvoyerAttente(mail);
  const std::vector<nlohmann::json> requetes = Requetes();
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_EQ(Entete(requetes[0], "Cookie"), "<absent>");
  EXPECT_EQ(Entete(requetes[1], "Cookie"), "s=1");
  EXPECT_EQ(Entete(requetes[2], "Cookie"), "<absent>") << "a 206 without Set-Cookie dropped it";
  EXPECT_EQ(Entete(requetes[3], "Cookie"), "<absent>");
}

TEST_F(ContactAssistanceEssai, RefusedAttachmentsAreListedSortedAndTheRequestStillGoes) {
  // The body is itself JSON inside a JSON script line, hence the escaped quotes. The second answer
  // isn't JSON at all, which also counts as a refusal but leaves the reason after the file's name
  // empty.
  const std::string virus = R"({"corps": "{\"Statut\": 0, \"UploadStatus\": 1, \"NomInfection\": \"Eicar\"}"})";
  Script({virus, R"({"corps": "pas du JSON"})"});
  TMailAssistance mail = Mail();
  mail.AjouterFichier(Fichier("a.png", 3));
  mail.AjouterFichier(Fichier("b.zip", 3));
  const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(),
            u"Votre demande a été envoyée avec succès.\r\nLes pièces jointes suivantes n'ont pas été envoyées :"
            u"\r\n\ta.png : Eicar\r\n\tb.zip : ");
  const std::vector<nlohmann::json> requetes = Requetes();
  // One PUT for each file, then the POST, which leaves PiecesJointes out altogether when no file
  // was accepted.
  ASSERT_EQ(requetes.size(), 3u);
  EXPECT_EQ(std::string(requetes[2]["corps"]).find("PiecesJointes"), std::string::npos);
}

// Each case sends a mail without attachments, so its one scripted answer goes to the POST. A body
// that isn't JSON still counts as a success here, whereas an error code or a Statut other than 0
// in these cases is a failure.
TEST_F(ContactAssistanceEssai, TheServicesAnswerToTheRequest) {
  struct Cas {
    std::string Reponse;
    bool Echec;
    StringView Texte;
  };
  const Cas cas[] = {
      {R"({"corps": "{\"Statut\": 4, \"Adresse\": \"x\"}"})", true,
       u"Votre demande n'a pas pu être envoyée.\r\nImpossible d'envoyer le courrier à l'adresse x"},
      {R"({"corps": "{\"Statut\": 2}"})", true,
       u"Votre demande n'a pas pu être envoyée.\r\nImpossible de se connecter à la base de données assistance"},
      {R"({"corps": "{\"Statut\": 1, \"Exception\": \"Boîte pleine\"}"})", true,
       u"Votre demande n'a pas pu être envoyée.\r\nBoîte pleine"},
      {R"({"code": 500, "corps": "erreur interne"})", true, u"Votre demande n'a pas pu être envoyée.\r\nHTTP 500"},
      {R"({"corps": "<html>proxy</html>"})", false, u"Votre demande a été envoyée avec succès."},
      {R"({"fermer": true})", true, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Reponse);
    Script({c.Reponse});
    TMailAssistance mail = Mail();
    const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
    EXPECT_EQ(r->EstErreur(), c.Echec);
    // An empty Texte marks the closed connection, whose wording comes from the network layer; only
    // the opening of the message is compared.
    if (c.Texte.empty()) {
      // The network's own words follow.
      EXPECT_EQ(r->GetMessage().rfind(u"Votre demande n'a pas pu être envoyée.\r\n", 0), 0u)
          << UTF8Encode(r->GetMessage());
      // The opening takes 40 characters with its line break, so this asks for at least two more
      // after it.
      EXPECT_GT(r->GetMessage().size(), 41u);
    } else {
      EXPECT_EQ(r->GetMessage(), c.Texte);
    }
  }
}

// The peer is running and would answer, so the empty list of requests shows that the refusal comes
// before anything is sent.
TEST_F(ContactAssistanceEssai, AnAddressInClearIsRefusedWithoutTheDebugOptionAndTheKeyIsNeverShown) {
  OptionsCommunProduits().debug = false;
  TMailAssistance mail = Mail();
  const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(r->GetMessage().find(u"n'est pas sécurisée"), String::npos) << UTF8Encode(r->GetMessage());
  EXPECT_EQ(r->GetMessage().find(ParametresKerbel().CleApiAssistance), String::npos);
  EXPECT_TRUE(Requetes().empty());
}

// The peer takes the request and stays silent, and the shortened exchange delay ends the wait. The
// single recorded request shows that it did arrive and that the client didn't send it again.
TEST_F(ContactAssistanceEssai, APeerThatNeverAnswersFailsAtTheTimeOut) {
  Script({R"({"silence": true})"});
  TMailAssistance mail = Mail();
  const std::unique_ptr<TGestionContactAssistance> client = Client();
  client->SetDelaiEchange(1000);
  const Ref<IResultat> r = client->EnvoyerAttente(mail);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetMessage().rfind(u"Votre demande n'a pas pu être envoyée.\r\n", 0), 0u) << UTF8Encode(r->GetMessage());
  EXPECT_EQ(Requetes().size(), 1u);
}

// The service in HTTPS, its certificate issued by a test authority that the machine's roots hold;
// the same service with a certificate of an unknown authority is refused before anything is sent.
class ContactAssistanceHttpsEssai : public ContactAssistanceEssai {
protected:
  // A skip or failure in the base only returns from the base's SetUp, so the lines below still
  // run. Debug is turned off so that HTTPS has to pass without the exemption plain HTTP needs.
  void SetUp() override {
    ContactAssistanceEssai::SetUp();
    if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
    OptionsCommunProduits().debug = false;
    OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(test::PkiEssai::Get().Certificat("racine"), u"");
  }
  // Built with the fixture, hence before SetUp adds the test root to the ROOT store.
  test::MagasinsEssai FMagasins;
};

// A proxy of the network that asks Basic credentials, which the user gives.
class SessionsAvecProxyEssai : public TSessionsClientsHttp {
public:
  using TSessionsClientsHttp::TSessionsClientsHttp;

protected:
  // Fills AInfoAuth at once instead of asking anybody; returning true says that credentials were
  // given.
  bool DemanderInfoAuthProxy(StringView, TypeInfoAuthHttp& AInfoAuth) override {
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(u"essai");
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
    return true;
  }
};

TEST_F(ContactAssistanceHttpsEssai, TheRequestGoesInHttpsDirectAndThroughTheProxy) {
  const test::PkiEssai& pki = test::PkiEssai::Get();
  // A second folder is needed because the fixture's own peer already keeps its script and recorded
  // requests in FDossier under the same file names.
  test::DossierTemporaire dossier;
  const test::PairAssistanceEssai pair(dossier.Chemin(), pki.Pem("serveur"), pki.Cle("serveur"));
  ASSERT_NE(pair.Port(), 0);
  Viser(pair);
  TMailAssistance mail = Mail();
  mail.AjouterFichier(Fichier("a.png", 10));
  const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur()) << UTF8Encode(r->GetMessage());
  // One PUT for the attachment and one POST.
  EXPECT_EQ(pair.Requetes().size(), 2u);

  test::SquidEssai squid(true);
  if (!squid.Pret()) {
    if (std::getenv("CI")) FAIL() << "squid did not start";
    GTEST_SKIP() << "squid did not start";
  }
  {
    // The sessions live only in this block: releasing them closes the tunnel, and the wait for the
    // log below depends on that.
    const Ref<SessionsAvecProxyEssai> sessions =
        Creer<SessionsAvecProxyEssai>(true, String(FDossier.Sous("config-proxy")), u"Essai/1.0", Ouverture());
    sessions->SetGenreConfigProxy(gcpConfigKerbel);
    sessions->SetProxyHttpsKerbel(squid.Adresse());
    TMailAssistance parProxy = Mail();
    const Ref<IResultat> r2 = Client(Ref<ISessionsClientsHttp>(sessions.get()))->EnvoyerAttente(parProxy);
    EXPECT_FALSE(r2->EstErreur()) << UTF8Encode(r2->GetMessage());
    // The two direct requests, plus the POST of a mail without attachments.
    EXPECT_EQ(pair.Requetes().size(), 3u);
  }
  // squid writes its log line when the tunnel closes, with the sessions' connections.
  std::string journal;
  // Waits up to 100 times 50 ms, about five seconds, and stops as soon as a CONNECT appears.
  for (int essai = 0; essai < 100 && journal.find("CONNECT") == std::string::npos; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    journal = squid.Journal();
  }
  // Success alone wouldn't prove the route, as the peer can also be reached directly; the tunnel
  // to its port in the log does.
  EXPECT_NE(journal.find("CONNECT 127.0.0.1:" + std::to_string(pair.Port())), std::string::npos) << journal;
}

// The peer's certificate comes from an authority that isn't in the ROOT store, so the exchange
// stops during the TLS handshake and the peer records no request.
TEST_F(ContactAssistanceHttpsEssai, ACertificateOfAnotherAuthorityIsRefused) {
  const test::PkiEssai& pki = test::PkiEssai::Get();
  test::DossierTemporaire dossier;
  const test::PairAssistanceEssai pair(dossier.Chemin(), pki.Pem("etranger"), pki.Cle("etranger"));
  ASSERT_NE(pair.Port(), 0);
  Viser(pair);
  TMailAssistance mail = Mail();
  const Ref<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetMessage().rfind(u"Votre demande n'a pas pu être envoyée.\r\n", 0), 0u);
  EXPECT_TRUE(pair.Requetes().empty());
}

// Neither sessions nor a wait object is needed to work out the address, hence the null arguments.
// A missing final slash is added and one already there isn't doubled; an empty base falls back on
// the assistance host.
TEST(ContactAssistance, TheTestAddressWinsAndTheBaseEndsWithASlash) {
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  OptionsCommunProduits().CourrierAssistance.urltestactive = false;
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, u"https://a.example/v").Url(), u"https://a.example/v/");
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, u"").Url(),
            ParametresKerbel().HoteAssistance + u"/assistance/v1/");
  OptionsCommunProduits().CourrierAssistance.urltestactive = true;
  OptionsCommunProduits().CourrierAssistance.urltest = u"https://test.example/x/";
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, u"https://a.example/v").Url(), u"https://test.example/x/");
  // There is no fixture here to put the options back. The checks above are EXPECT and not ASSERT,
  // so a failed one still lets this line run.
  OptionsCommunProduits() = avant;
}

}  // namespace
}  // namespace orv
