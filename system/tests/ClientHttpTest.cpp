/*
 * Runs the HTTP client against live local servers and checks what a request leaves behind: status,
 * headers, body, or the exception raised. The fixture starts an origin server, builds a client and
 * a request on a test session, and the test then calls Executer and reads FReponse and the header
 * getters. The session double supplies proxies and credentials through its two overridden hooks
 * and logs the credential questions, so a test can follow the exchange with a proxy. The last test
 * needs no server: it checks TLS flags, proxy choice, wait conditions and credential copies
 * directly.
 */
#include "system/http/ClientHttp.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/tests/ProxysEssai.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// A session whose hooks give a proxy for every request and credentials from a list, one per
// question, recording the pair each question came with.
class SessionClientHttpEssai : public TSessionClientsHttp {
public:
  // The two arguments reach the client by different routes: AProxy is handed out request by
  // request through TryGetProxy, while AInfo becomes the session's own proxy setting.
  explicit SessionClientHttpEssai(String AProxy = {}, TypeInfoProxyHttp AInfo = {WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}})
      : TSessionClientsHttp(TypeInfoCreationSessionClientsHttp{u"Essai/1.0", AInfo, false, false, false}),
        FProxy(std::move(AProxy)) {}
  bool TryGetProxy(StringView, uint16_t, bool, const Ref<IAttente>&, String& AProxy) override {
    AProxy = FProxy;
    // With no proxy given, false leaves the choice to the session's own setting; the bypass cases
    // at the end of ProxyAvecAuthentification depend on this.
    return !FProxy.empty();
  }
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override {
    // AInfoAuth is read before it is written: on entry it may hold the pair the proxy has just
    // refused, and the answer below overwrites it.
    const bool paire = AInfoAuth.Identifiant.ValeurOffusquee.Taille() > 0;
    // The question is logged before the early return, so questions that get no answer count too.
    Questions.push_back({String(AProxy), ASchemas, APremierSchema,
                         paire ? AInfoAuth.Identifiant.ValeurEnClair() : String(),
                         paire ? AInfoAuth.MotDePasse.ValeurEnClair() : String()});
    // A question without schemes comes before any challenge. It must not use up an answer, or the
    // first pair of the list would be gone before the proxy asked for one.
    if (ASchemas == 0 || Reponses.empty()) return false;
    // The binding copies the pair; a reference would dangle after the erase on the next line.
    const auto [identifiant, motDePasse] = Reponses.front();
    Reponses.erase(Reponses.begin());
    AInfoAuth.Schema = APremierSchema;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(identifiant);
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
    return true;
  }
  // Identifiant and MotDePasse stay empty when the question came without a pair.
  struct Question {
    String Proxy;
    uint32_t Schemas, Premier;
    String Identifiant, MotDePasse;
  };
  std::vector<Question> Questions;
  // Answers are consumed from the front; once the list is empty the hook returns false and the
  // request goes on without credentials.
  std::vector<std::pair<String, String>> Reponses;

private:
  String FProxy;
};

// Members are destroyed in reverse order, so the clients go before the wait object and the origin
// server. Requests are locals of the test body and are gone before any of them.
class ClientHttpEssai : public testing::Test {
protected:
  void SetUp() override {
    // Port 0 means the server is not there; skipping in SetUp also keeps the test body from
    // running.
    if (FOrigine.Port() == 0) GTEST_SKIP() << "python3 origin server did not start";
  }

  // One exchange; the request is given to AAvant before it is sent.
  std::unique_ptr<TRequeteHttp> Requete(TSessionClientsHttp& ASession, uint16_t APort, StringView AMethode,
                                        StringView AChemin, bool AHttps = false) {
    // The client stays in the fixture because the request is built on it and is returned to the
    // test. Holding it by pointer keeps its address when a later call makes the vector grow.
    FClients.push_back(std::make_unique<TClientHttp>(ASession, u"127.0.0.1", APort));
    return std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, AMethode, AChemin, AHttps, false, u"HTTP/1.1");
  }
  static String Texte(const TBytes& AOctets) {
    return UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
  }
  // The value depends on the absolute position, so consecutive pieces join without a seam:
  // Motif(0, 100) followed by Motif(100, 100) equals Motif(0, 200). As 251 does not divide a power
  // of two, a lost block shows: dropping 4096 bytes shifts the values by 80.
  static TBytes Motif(size_t ADebut, size_t ATaille) {
    TBytes b(ATaille);
    for (size_t i = 0; i < ATaille; ++i) b[i] = uint8_t((ADebut + i) % 251);
    return b;
  }

  test::PairHttpEssai FOrigine{"origine"};
  // Requete passes this object on when it builds a request, so a test that wants another wait must
  // replace it first.
  Ref<IAttente> FAttente = Creer<TAttenteBloquante>(true);
  std::vector<std::unique_ptr<TClientHttp>> FClients;
};

TEST_F(ClientHttpEssai, ReponsesDeLOrigine) {
  SessionClientHttpEssai session;
  struct Cas {
    StringView Chemin, Statut, TypeContenu;
    size_t Taille;
  };
  // An empty TypeContenu expects the getter to give empty text for a header the answer lacks. The
  // 404 is an ordinary answer with its 6-byte body, not an exception.
  const Cas cas[] = {
      {u"/vide", u"200", u"text/plain", 0},
      {u"/204", u"204", u"", 0},
      {u"/corps", u"200", u"", 100000},
      {u"/absent", u"404", u"", 6},
  };
  for (const Cas& c : cas) {
    auto r = Requete(session, FOrigine.Port(), u"GET", c.Chemin);
    r->Executer({}, u"X-Essai: 1\r\n", false);
    EXPECT_EQ(r->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), c.Statut) << UTF8Encode(c.Chemin);
    EXPECT_EQ(r->GetEnteteHttpParIndice(WINHTTP_QUERY_CONTENT_TYPE), c.TypeContenu);
    EXPECT_EQ(r->GetEnteteHttpParIndice(WINHTTP_QUERY_VERSION), u"HTTP/1.1");
    ASSERT_EQ(r->FReponse.size(), c.Taille);
    if (c.Chemin == u"/corps") {
      EXPECT_EQ(r->FReponse, Motif(0, 100000));
    }
  }
}

TEST_F(ClientHttpEssai, CorpsEnMorceauxEtEntetesLongs) {
  SessionClientHttpEssai session;
  // 10,000,000 bytes given in pieces of 1,000,000 after the send.
  constexpr uint64_t kTotal = 10000000;
  std::vector<uint64_t> demandes;
  auto r = Requete(session, FOrigine.Port(), u"POST", u"/somme");
  // The callback receives the count of bytes already written and returns the next piece; the
  // minimum keeps the last one within kTotal. It is called at 0, 1000000 and so on up to 9000000,
  // hence ten calls.
  r->Executer({}, u"", false, kTotal, [&](uint64_t AEcrits) {
    demandes.push_back(AEcrits);
    return Motif(size_t(AEcrits), size_t(std::min<uint64_t>(1000000, kTotal - AEcrits)));
  });
  uint64_t somme = 0;
  for (uint64_t i = 0; i < kTotal; ++i) somme += i % 251;
  // The server answers with the byte count and the byte sum. Here 39840 full cycles of 31375 plus
  // 12720 for the last 160 bytes make 1249992720, below 2^32, so the modulo leaves it unchanged.
  EXPECT_EQ(Texte(r->FReponse), UTF8ToString("10000000 " + std::to_string(somme % (uint64_t(1) << 32))));
  ASSERT_EQ(demandes.size(), 10u);
  EXPECT_EQ(demandes.front(), 0u);
  EXPECT_EQ(demandes.back(), 9000000u);

  // A body given at once.
  auto entier = Requete(session, FOrigine.Port(), u"POST", u"/somme");
  entier->Executer(TBytes{1, 2, 3}, u"", false);
  // Three bytes, and 1 + 2 + 3 = 6.
  EXPECT_EQ(Texte(entier->FReponse), u"3 6");

  // The header buffer holds 499 characters and the terminator.
  for (const auto& [n, lu] : std::vector<std::pair<int, bool>>{{499, true}, {500, false}, {600, false}}) {
    auto e = Requete(session, FOrigine.Port(), u"GET", UTF8ToString("/entete?n=" + std::to_string(n)));
    e->Executer({}, u"", false);
    // A header that does not fit reads as empty rather than cut short, and the request itself
    // still succeeds.
    EXPECT_EQ(e->GetEnteteHttpParNom(u"x-long").size(), lu ? size_t(n) : 0u) << n;
    // The raw block holds the status line and the x-long line together, so it overflows the buffer
    // even when n is 499.
    EXPECT_TRUE(e->GetEnteteHttpParIndice(WINHTTP_QUERY_RAW_HEADERS_CRLF).empty());
    EXPECT_EQ(e->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_TEXT), u"OK");
  }
}

// Tells another thread, from the thread that runs the request, once the first bytes of the answer
// are in: the interruption then lands in the middle of a transfer however slow the peer is to start.
class AttentePremiersOctets : public TAttenteBloquante {
public:
  // Not owned, and set after construction because the request needs the wait object first; until
  // then the null test in Attendre keeps it from being used.
  const TRequeteHttp* Requete = nullptr;
  std::promise<void> Arrives;
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t APeriode) override {
    if (!FSignale && Requete && !Requete->FReponse.empty()) {
      // A promise can be set once and a second set_value would throw, while Attendre runs many
      // times in one transfer.
      FSignale = true;
      Arrives.set_value();
    }
    TAttenteBloquante::Attendre(ACondition, APeriode);
  }

private:
  bool FSignale = false;
};

TEST_F(ClientHttpEssai, InterruptionEtEchecs) {
  SessionClientHttpEssai session;
  const Ref<AttentePremiersOctets> attente = Creer<AttentePremiersOctets>();
  // Both references point to the same object: the fixture's goes into the request, the typed one
  // gives the test access to Requete and Arrives.
  FAttente = attente;
  auto r = Requete(session, FOrigine.Port(), u"GET", u"/lent");
  attente->Requete = r.get();
  // The peer sends one byte every 100 ms for a minute: the request ends only by the interruption.
  std::chrono::steady_clock::time_point debut;
  // The future is taken in the capture, so it exists before the request starts and may fulfil the
  // promise.
  std::thread interruption([&, arrives = attente->Arrives.get_future()] {
    // The limit lets the interruption go out even if no byte comes, so the test cannot hang here.
    arrives.wait_for(std::chrono::seconds(120));
    debut = std::chrono::steady_clock::now();
    r->Interrompre();
  });
  test::AttendreException<EAbort>([&] { r->Executer({}, u"", false); }, u"La requête HTTP a été interrompue.");
  const auto fin = std::chrono::steady_clock::now();
  // The join must come before debut is read: the other thread writes it, and joining is what
  // orders the two accesses.
  interruption.join();
  // The full answer would take a minute, so ending within 10 seconds of the call shows that the
  // request did not wait for it.
  EXPECT_LT(fin - debut, std::chrono::seconds(10));
  // What had arrived before the interruption stays readable after the exception.
  EXPECT_FALSE(r->FReponse.empty());

  // Nobody listens: the port is held by a socket of ours that never listens, so no other program
  // can take it meanwhile and every connection is refused.
  const int tenu = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  // The port is still zero here, so the system picks a free one; getsockname then reads it back in
  // network byte order, hence the ntohs below.
  ASSERT_EQ(::bind(tenu, reinterpret_cast<::sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::getsockname(tenu, reinterpret_cast<::sockaddr*>(&adresse), &longueur), 0);
  auto refus = Requete(session, ntohs(adresse.sin_port), u"GET", u"/");
  test::AttendreException<EExceptionWinhttp>([&] { refus->Executer({}, u"", false); },
                                             [](const EExceptionWinhttp& AE) {
                                               EXPECT_EQ(AE.FCode, ERROR_WINHTTP_CANNOT_CONNECT);
                                               // Searching backwards from position 0 can match only
                                               // at the start, so a result of 0 means that the
                                               // message begins with this text. The code 0x2EFD is
                                               // 12029, the value of ERROR_WINHTTP_CANNOT_CONNECT.
                                               EXPECT_EQ(
                                                   AE.Message().rfind(u"Échec de la requête http (API_SEND_REQUEST - "
                                                                      u"0x00002EFD)\r\n",
                                                                      0),
                                                   0u);
                                             });
  ::close(tenu);
}

TEST_F(ClientHttpEssai, ProxyAvecAuthentification) {
  test::SquidEssai squid;
  if (!squid.Pret()) GTEST_SKIP() << "squid did not start";
  // A wrong pair first: the second question comes with it, and the right pair is sent.
  SessionClientHttpEssai session(squid.Adresse());
  session.Reponses = {{u"essai", u"faux"}, {u"essai", u"secret"}};
  auto r = Requete(session, FOrigine.Port(), u"GET", u"/corps");
  r->Executer({}, u"", false);
  EXPECT_EQ(r->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), u"200");
  EXPECT_EQ(r->FReponse, Motif(0, 100000));  // nothing of the 407 pages in front
  // One question at creation, one after the first 407, and one after the wrong pair was refused.
  ASSERT_EQ(session.Questions.size(), 3u);
  EXPECT_EQ(session.Questions[0].Schemas, 0u);  // at creation, before any challenge
  EXPECT_EQ(session.Questions[1].Schemas, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(session.Questions[1].Premier, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(session.Questions[1].Proxy, squid.Adresse());
  EXPECT_EQ(session.Questions[1].Identifiant, u"");
  EXPECT_EQ(session.Questions[2].Identifiant, u"essai");
  EXPECT_EQ(session.Questions[2].MotDePasse, u"faux");

  // A body given in pieces is sent whole again after the challenge.
  session.Reponses = {{u"essai", u"secret"}};
  auto pieces = Requete(session, FOrigine.Port(), u"POST", u"/somme");
  // The callback depends on nothing but AEcrits, which lets the client start the body again from
  // 0. Continuing from the old position would give the server another count or sum than the
  // expected 300 and 31375 + 1176 = 32551.
  pieces->Executer({}, u"", false, 300, [&](uint64_t AEcrits) { return Motif(size_t(AEcrits), 100); });
  uint64_t somme = 0;
  for (size_t i = 0; i < 300; ++i) somme += i % 251;
  EXPECT_EQ(Texte(pieces->FReponse), UTF8ToString("300 " + std::to_string(somme)));

  // No pair: the caller sees the proxy's answer.
  SessionClientHttpEssai sansPaire(squid.Adresse());
  auto refusee = Requete(sansPaire, FOrigine.Port(), u"GET", u"/corps");
  // With true as last argument this 407 still comes back as an answer, whereas in ProxyHttp10 the
  // same argument turns an HTTP/1.0 one into an exception.
  refusee->Executer({}, u"", true);
  EXPECT_EQ(refusee->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), u"407");
  EXPECT_FALSE(refusee->FReponse.empty());

  // The session's own setting, with its bypass list applied first.
  struct Cas {
    StringView Contournement, Statut;
  };
  // Without a bypass list the request reaches the proxy and gets its 407, as no pair is available.
  // In the second case 127.0.0.* matches the origin's address, so the request goes direct and gets
  // 200.
  for (const Cas& c : {Cas{u"", u"407"}, Cas{u"<local>;127.0.0.*", u"200"}}) {
    SessionClientHttpEssai parametree({}, {WINHTTP_ACCESS_TYPE_NAMED_PROXY, squid.Adresse(), String(c.Contournement)});
    auto p = Requete(parametree, FOrigine.Port(), u"GET", u"/vide");
    p->Executer({}, u"", false);
    EXPECT_EQ(p->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), c.Statut) << UTF8Encode(c.Contournement);
  }
}

TEST_F(ClientHttpEssai, ProxyHttp10) {
  test::PairHttpEssai proxy("proxy10");
  ASSERT_NE(proxy.Port(), 0);
  SessionClientHttpEssai session(UTF8ToString("127.0.0.1:" + std::to_string(proxy.Port())));
  auto verifiee = Requete(session, FOrigine.Port(), u"GET", u"/vide");
  // The last argument of Executer makes the difference: true raises the exception, with the
  // proxy's answer headers in its message, and false below hands the same 407 to the caller.
  test::AttendreException<Exception>(
      [&] { verifiee->Executer({}, u"", true); },
      [](const Exception& AE) {
        EXPECT_EQ(AE.Message().rfind(
                      u"L'authentification Windows a échoué car vous utilisez la version 2.7 de Squid qui ne "
                      u"gère pas HTTP version 1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407 Proxy Authentication Required\r\n",
                      0),
                  0u);
        EXPECT_NE(AE.Message().find(u"Proxy-Authenticate: NTLM\r\n"), String::npos);
      });
  auto libre = Requete(session, FOrigine.Port(), u"GET", u"/vide");
  libre->Executer({}, u"", false);
  EXPECT_EQ(libre->GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE), u"407");
  EXPECT_EQ(libre->GetEnteteHttpParIndice(WINHTTP_QUERY_VERSION), u"HTTP/1.0");
}

TEST(SessionClientsHttp, ProtocolesEtConditions) {
  struct Cas {
    bool Systeme, SansTls13, Anciennes;
    uint32_t Protocoles;
  };
  // Systeme gives 0 whatever Anciennes says. Otherwise the base is 0x2800, SansTls13 takes 0x2000
  // away and Anciennes adds 0x280: without TLS 1.3 but with the old versions, 0x800 + 0x280 =
  // 0xA80.
  for (const Cas& c : {Cas{true, false, true, 0u}, Cas{false, false, false, 0x2800u}, Cas{false, true, false, 0x800u},
                       Cas{false, false, true, 0x2A80u}, Cas{false, true, true, 0xA80u}}) {
    TSessionClientsHttp session(TypeInfoCreationSessionClientsHttp{
        u"Essai", {WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, c.Systeme, c.SansTls13, c.Anciennes});
    EXPECT_EQ(session.ProtocolesTls(), c.Protocoles);
    // Old versions asked afterwards.
    session.Reconfigurer({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=a:1;https=b:2", u"*.lan"}, true);
    // Bits already present do not change, so 0x2A80 stays as it is while 0x2800 becomes 0x2A80.
    EXPECT_EQ(session.ProtocolesTls(), c.Systeme ? 0u : (c.Protocoles | 0x280u));
    // The entry is chosen by the secure flag, not by the port: port 80 with true still takes the
    // https proxy. An excluded host such as x.lan gets empty text, meaning no proxy.
    EXPECT_EQ(session.ProxyDeSession(u"h.org", 80, true), u"b:2");
    EXPECT_EQ(session.ProxyDeSession(u"h.org", 80, false), u"a:1");
    EXPECT_EQ(session.ProxyDeSession(u"x.lan", 80, false), u"");
  }

  // The end of a request's wait: a notification, else an interruption or the application's stop
  // when the interruption is watched.
  std::atomic<int32_t> notification{0}, interruption{0};
  struct CasCondition {
    int32_t Notification, Interruption;
    bool Surveillee, Arret, Atteinte;
  };
  // The last case has both the interruption and the application's stop set, yet the wait goes on
  // because neither is watched.
  for (const CasCondition& c : {CasCondition{1, 0, false, false, true}, CasCondition{0, 0, true, false, false},
                                CasCondition{0, 1, true, false, true}, CasCondition{0, 0, true, true, true},
                                CasCondition{0, 1, false, true, false}}) {
    notification = c.Notification;
    interruption = c.Interruption;
    // A null interruption pointer is how a request says that it is not watched; it also makes the
    // condition ignore the application's stop.
    const Ref<IConditionFinDAttente> condition =
        Creer<TConditionFinDAttenteRequeteHttp>(true, &notification, c.Surveillee ? &interruption : nullptr);
    EXPECT_EQ(condition->EstAtteinte(c.Arret, true), c.Atteinte);
  }

  // A copy of credentials shares the obfuscated buffers, a duplicate has its own.
  const TypeInfoAuthHttp auth{WINHTTP_AUTH_SCHEME_BASIC, TypeLoginOffusque::Create(u"u"),
                              TypeMotDePasseOffusque::Create(u"p")};
  const TypeInfoAuthHttp copie = auth;
  const TypeInfoAuthHttp double_ = auth.Dupliquer();
  // MemeTableau compares the identity of the buffers, which the clear text cannot show: the copy
  // and the duplicate both read as the same pair.
  EXPECT_TRUE(copie.MotDePasse.ValeurOffusquee.MemeTableau(auth.MotDePasse.ValeurOffusquee));
  EXPECT_FALSE(double_.MotDePasse.ValeurOffusquee.MemeTableau(auth.MotDePasse.ValeurOffusquee));
  EXPECT_FALSE(double_.Identifiant.ValeurOffusquee.MemeTableau(auth.Identifiant.ValeurOffusquee));
  EXPECT_EQ(double_.Schema, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(double_.Identifiant.ValeurEnClair(), u"u");
  EXPECT_EQ(double_.MotDePasse.ValeurEnClair(), u"p");
}

}  // namespace
}  // namespace orv
