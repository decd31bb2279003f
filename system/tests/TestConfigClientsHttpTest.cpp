/*
 * Checks the testing of a proxy configuration, and the search for other usable ones, against real
 * local peers: HTTP and TLS servers, proxies and a served PAC script. A configuration thread holds
 * the master configuration. The tests put addresses and known proxies into that master, hand a
 * treatment to the thread and block until the treatment is complete. The addresses tested come
 * from the master, while the proxy choice comes from the copy given to the treatment. A test that
 * finds a peer not started is skipped, not failed.
 */
#include "system/proxyconfig/TestConfigClientsHttp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/proxyconfig/RechercheAutresConfigClientsHttp.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"
#include "system/tests/PkiEssai.h"
#include "system/tests/ProxysEssai.h"
#include "system/windows/DroitsWindows.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

class TestConfigClientsHttp : public ::testing::Test {
protected:
  void SetUp() override {
    // The settings go into the registry before the thread is built, so that its initialisation
    // already finds them.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"users")), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestIntegree, TValeurRegistre::Chaine(u"")), 0);
    std::filesystem::create_directories(FDossier / "config");
    FThread = std::make_unique<TThreadConfigClientsHttp>(FDossier.Sous("config"), u"Agent", [](const String& AFichier) {
      return Ref<IPersistanceParametresApplicatifPartages>(
          TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
    });
    FThread->Start();
    FThread->AttendreFinInitialisation();
  }
  void TearDown() override {
    // googletest calls TearDown even when an ASSERT has cut SetUp short, and FThread is then still
    // null.
    if (FThread) {
      FThread->DemanderArret();
      FThread.reset();
    }
  }

  // Gives the caller its own copy of the master. Revision -1 makes the new copy count as out of
  // date, so VerifierChangementConfig fills it.
  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp copie;
    copie.FRevision = -1;
    FThread->VerifierChangementConfig(copie, false);
    return copie;
  }
  // The master's test addresses become AUrls.
  void UrlsTest(const std::vector<String>& AUrls) {
    TypeConfigClientsHttp config = Copie();
    // A call made with an out-of-date copy returns true but only refreshes that copy. The loop
    // therefore asks again, with the refreshed list, until the list is empty or the call reports
    // no change.
    while (FThread->SupprimerTabUrlTest(config.FTabUrlTest, config)) {
      if (config.FTabUrlTest.empty()) break;
    }
    // The work is in the loop condition: true with the address still absent from the copy means
    // the copy was only refreshed, so the same address is asked for again. A false return also
    // ends the loop.
    for (const String& url : AUrls)
      while (FThread->AjouterUrlTest(url, config) &&
             !std::count(config.FTabUrlTest.begin(), config.FTabUrlTest.end(), url)) {
      }
  }
  // Tests AConfig on the master's addresses.
  Ref<TTraitementTestConfigClientsHttp> Tester(const TypeConfigClientsHttp& AConfig) {
    // One object plays both sides of the wait: the treatment holds it as the waker, the calling
    // thread sleeps on it. The treatment is returned only after the wait, when its results can be
    // read.
    auto attente = Creer<TAttenteBloquante>(true);
    auto test = Creer<TTraitementTestConfigClientsHttp>(true, Ref<IReveilThread>(attente), *FThread, AConfig);
    AttendreTraitementConfigClientsHttp(
        *FThread, Ref<IAttente>(attente),
        Ref<ITraitementConfigClientsHttp>(static_cast<TTraitementConfigClientsHttp*>(test.get())));
    return test;
  }
  // Works on a copy passed by value and never goes through FThread, so the master keeps its own
  // proxy choice. The exceptions are emptied because one that matched a peer's address would send
  // the request around the proxy under test.
  static TypeConfigClientsHttp AvecProxy(TypeConfigClientsHttp AConfig, StringView AProxy) {
    AConfig.SetGenreConfigProxy(gcpConfigKerbel);
    AConfig.SetProxyHttpKerbel(AProxy);
    AConfig.SetProxyHttpsKerbel(AProxy);
    AConfig.SetTabExceptionsProxiesKerbel({});
    return AConfig;
  }

  test::DossierTemporaire FDossier;
  // Declared after FDossier, so it is destroyed first and the thread never outlives the folder it
  // works in.
  std::unique_ptr<TThreadConfigClientsHttp> FThread;
};

TEST(TestConfigClientsHttpFonctions, EtatsEtResultats) {
  // The order of the texts matters as much as their wording, since the whole table is compared at
  // once.
  EXPECT_EQ(
      StrEtatsTestsConfigClientsHttp(),
      (TypeTabStrEtatsTestsConfigClientsHttp{u"Échec", u"Authentification nécessaire", u"Avertissement", u"Succès"}));
  // The second scheme is in capitals on purpose: it makes the checks below depend on a comparison
  // that ignores case.
  const TypeTabResultatsTestsConfigClientsHttp resultats = {
      {u"http://a/", etcSucces, {}, {}, {}},
      {u"HTTPS://b/", etcErreurServeur, {}, {}, {}},
  };
  // The only secure address here ended in etcErreurServeur, and it still counts: a server that
  // answers with an error has been reached. A plain success alone, or a secure address with a
  // communication error, does not count.
  EXPECT_TRUE(ContientSuccesHttps(resultats));
  EXPECT_FALSE(ContientSuccesHttps({resultats[0]}));
  EXPECT_FALSE(ContientSuccesHttps({{u"https://c/", etcErreurComm, {}, {}, {}}}));
  // A server error is not an access failure either, whereas a proxy that asks for credentials is
  // one.
  EXPECT_FALSE(ContientEchecAcces(resultats));
  EXPECT_TRUE(ContientEchecAcces({{u"http://c/", etcAuthProxyNecessaire, {}, {}, {}}}));
  TypeResultatTestConfigClientsHttp trouve;
  EXPECT_TRUE(TryGetResultatDeUrlTest(resultats, u"https://B/", trouve));
  EXPECT_EQ(trouve.Etat, etcErreurServeur);
  EXPECT_FALSE(TryGetResultatDeUrlTest(resultats, u"http://z/", trouve));

  TypeTabDemandesAuthProxy demandes = {TypeDemandeAuthProxy::Create(u"P:1", 1)};
  // "p:1" is dropped because "P:1" is already held, case ignored. Both "q:2" are added, as neither
  // was there before the call: 1 + 2 = 3 demands, the last one with scheme 2.
  FusionnerTabDemandesAuthProxy(demandes,
                                {TypeDemandeAuthProxy::Create(u"p:1", 2), TypeDemandeAuthProxy::Create(u"q:2", 1),
                                 TypeDemandeAuthProxy::Create(u"q:2", 2)});
  ASSERT_EQ(demandes.size(), 3u);  // the demands held before the call only are looked at
  EXPECT_EQ(demandes[1].Proxy, u"q:2");
  EXPECT_EQ(demandes[2].SchemaRetenu, 2u);
}

TEST_F(TestConfigClientsHttp, AccesDirect) {
  auto origine = std::make_unique<test::PairHttpEssai>("origine");
  if (origine->Port() == 0) GTEST_SKIP() << "python3 origin did not start";
  const String base = u"http://" + origine->Adresse();
  // One address for each outcome: an answer 200, an answer 404, and a name that cannot resolve
  // because the .invalid domain is reserved for that.
  UrlsTest({base + u"/vide", base + u"/absent", u"http://hote-inconnu.invalid/"});
  TypeConfigClientsHttp config = Copie();
  // This kind is chosen with no proxy set, which means direct access; the empty Proxy in the
  // result confirms it.
  config.SetGenreConfigProxy(gcpConfigKerbel);
  const auto resultats = Tester(config)->GetTabResultats();
  ASSERT_EQ(resultats.size(), 3u);
  TypeResultatTestConfigClientsHttp r;
  ASSERT_TRUE(TryGetResultatDeUrlTest(resultats, base + u"/vide", r));
  EXPECT_EQ(r.Etat, etcSucces);
  EXPECT_EQ(r.InfoCompl, u"Code HTTP 200 (OK)");
  EXPECT_EQ(r.Proxy, u"");
  ASSERT_TRUE(TryGetResultatDeUrlTest(resultats, base + u"/absent", r));
  EXPECT_EQ(r.Etat, etcErreurServeur);
  EXPECT_EQ(r.InfoCompl, u"Code HTTP 404 (Not Found)");
  ASSERT_TRUE(TryGetResultatDeUrlTest(resultats, u"http://hote-inconnu.invalid/", r));
  EXPECT_EQ(r.Etat, etcErreurComm);
  // Only part of the text is looked for, since the rest depends on the error met.
  EXPECT_NE(r.InfoCompl.find(RS_EchecWinhttp), String::npos) << UTF8Encode(r.InfoCompl);
}

TEST_F(TestConfigClientsHttp, ProxiesReels) {
  auto origine = std::make_unique<test::PairHttpEssai>("origine");
  auto squid = std::make_unique<test::SquidEssai>();
  auto tinyproxy = std::make_unique<test::TinyproxyEssai>();
  if (origine->Port() == 0 || squid->Port() == 0 || tinyproxy->Port() == 0) GTEST_SKIP() << "a peer did not start";
  const String base = u"http://" + origine->Adresse();
  UrlsTest({base + u"/vide", base + u"/autre"});

  // The same two addresses go through each proxy in turn: tinyproxy lets them pass, squid asks for
  // credentials.
  const auto tiny = Tester(AvecProxy(Copie(), tinyproxy->Adresse()))->GetTabResultats();
  TypeResultatTestConfigClientsHttp r;
  ASSERT_TRUE(TryGetResultatDeUrlTest(tiny, base + u"/vide", r));
  EXPECT_EQ(r.Etat, etcSucces) << UTF8Encode(r.InfoCompl);
  EXPECT_EQ(r.Proxy, tinyproxy->Adresse());

  const auto test = Tester(AvecProxy(Copie(), squid->Adresse()));
  for (const TypeResultatTestConfigClientsHttp& resultat : test->GetTabResultats())
    EXPECT_EQ(resultat.Etat, etcAuthProxyNecessaire) << UTF8Encode(resultat.InfoCompl);
  const TypeTabDemandesAuthProxy demandes = test->GetTabDemandesAuthProxy();
  ASSERT_EQ(demandes.size(), 1u);  // two addresses, one proxy
  EXPECT_EQ(demandes[0].Proxy, squid->Adresse());
  EXPECT_EQ(demandes[0].SchemaRetenu, WINHTTP_AUTH_SCHEME_BASIC);
}

TEST_F(TestConfigClientsHttp, ProxyDonneParUnScript) {
  auto origine = std::make_unique<test::PairHttpEssai>("origine");
  auto tinyproxy = std::make_unique<test::TinyproxyEssai>();
  if (origine->Port() == 0 || tinyproxy->Port() == 0) GTEST_SKIP() << "a peer did not start";
  test::DossierTemporaire www;
  test::EcrireFichier(www / "direct.pac", "function FindProxyForURL(u, h) { return \"DIRECT\"; }");
  test::EcrireFichier(www / "proxy.pac",
                      "function FindProxyForURL(u, h) { return \"PROXY " + UTF8Encode(tinyproxy->Adresse()) + "\"; }");
  // The port is chosen first because it must appear both in the server's command line and in the
  // script's address; the wait then makes sure the server accepts connections before a test asks
  // for a script.
  const int port = test::PortTcpLibre();
  test::ProcessusExterne serveur({"/usr/bin/python3", "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1",
                                  "--directory", www.Chemin().string()});
  if (!test::AttendrePortTcp(port)) GTEST_SKIP() << "python3 http.server did not start";
  const String url = u"http://" + origine->Adresse() + u"/vide";
  UrlsTest({url});
  // An empty Proxy stands for the script that answers DIRECT; the other script must yield the very
  // address written into it.
  struct Cas {
    const char* Script;
    String Proxy;
  } cas[] = {{"direct.pac", u""}, {"proxy.pac", tinyproxy->Adresse()}};
  for (const Cas& c : cas) {
    // Each case starts from a new copy, so nothing set for the first script remains for the
    // second.
    TypeConfigClientsHttp config = Copie();
    config.SetGenreConfigProxy(gcpUrlConfig);
    config.SetUrlConfigProxies(test::AdresseBoucleLocale(port).insert(0, u"http://") + u"/" +
                               AsciiVersString(c.Script));
    const auto resultats = Tester(config)->GetTabResultats();
    ASSERT_EQ(resultats.size(), 1u);
    EXPECT_EQ(resultats[0].Etat, etcSucces) << c.Script << " " << UTF8Encode(resultats[0].InfoCompl);
    EXPECT_EQ(resultats[0].Proxy, c.Proxy) << c.Script;
    // The trace is expected in both cases, even when the script answers DIRECT.
    EXPECT_NE(resultats[0].TracesAutoProxy.find(u"Serveurs proxy obtenus : "), String::npos) << c.Script;
  }
}

// Adds the search to the fixture. The last search stays in FRecherche, so a test can still read
// its demands and its worker count after taking the propositions.
class RechercheAutresConfigClientsHttp : public TestConfigClientsHttp {
protected:
  // The reference returned is to the object held by FRecherche, and the next call replaces that
  // object. The tests therefore copy the propositions out before they search again.
  TTraitementRechercheAutresConfigClientsHttp& Chercher() {
    TypeConfigClientsHttp init = Copie();
    init.SetTabExceptionsProxiesKerbel({});
    auto attente = Creer<TAttenteBloquante>(true);
    FRecherche =
        Creer<TTraitementRechercheAutresConfigClientsHttp>(true, Ref<IReveilThread>(attente), *FThread, nullptr, init);
    AttendreTraitementConfigClientsHttp(
        *FThread, Ref<IAttente>(attente),
        Ref<ITraitementConfigClientsHttp>(static_cast<TTraitementConfigClientsHttp*>(FRecherche.get())));
    return *FRecherche;
  }
  void AjouterProxy(StringView AProxy) {
    TypeConfigClientsHttp config = Copie();
    // Same retry as for the test addresses: a first call may only refresh the copy, so it is
    // repeated until the proxy is in the list or nothing changes.
    while (FThread->AjouterProxyConnu(AProxy, config) &&
           !std::count(config.FTabProxiesConnus.begin(), config.FTabProxiesConnus.end(), AProxy)) {
    }
  }
  // Text for failure messages, one group per proposition: {kind http-proxy https-proxy
  // [exception,exception,] script-address}.
  static std::string Decrire(const TypeTabPropositionsModifConfigClientsHttp& APropositions) {
    std::string texte;
    for (const auto& p : APropositions) {
      texte += "{" + std::to_string(int(p.GenreConfigProxy)) + " " + UTF8Encode(p.ProxyHttpKerbel) + " " +
               UTF8Encode(p.ProxyHttpsKerbel) + " [";
      for (const String& e : p.TabExceptionsProxiesKerbel) texte += UTF8Encode(e) + ",";
      texte += "] " + UTF8Encode(p.UrlConfigProxies) + "}";
    }
    return texte;
  }

  Ref<TTraitementRechercheAutresConfigClientsHttp> FRecherche;
};

TEST_F(RechercheAutresConfigClientsHttp, PropositionsSelonCeQuiAtteintQuoi) {
  if (!test::PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  const test::PkiEssai& pki = test::PkiEssai::Get();
  test::MagasinsEssai magasins;
  // The test root has to be in the ROOT store before any secure address is tried, otherwise the
  // servers' certificate would lead to no trusted root.
  OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(pki.Certificat("racine"), u"");
  test::ServeurOpensslEssai tls1({"-cert", pki.Pem("serveur"), "-key", pki.Cle("serveur")});
  test::ServeurOpensslEssai tls2({"-cert", pki.Pem("serveur"), "-key", pki.Cle("serveur")});
  auto origine = std::make_unique<test::PairHttpEssai>("origine");
  // It tunnels to the first secure server only.
  auto tinyproxy = std::make_unique<test::TinyproxyEssai>(tls1.Port());
  if (origine->Port() == 0 || tinyproxy->Port() == 0) GTEST_SKIP() << "a peer did not start";
  const String https1 = u"https://" + test::AdresseBoucleLocale(tls1.Port()) + u"/";
  // Same certificate as the first server but another host name. Exceptions name a host without its
  // port, so with one shared name an exception for this server would cover the first one too.
  const String https2 = u"https://localhost:" + AsciiVersString(std::to_string(tls2.Port())) + u"/";
  const String http = u"http://" + origine->Adresse() + u"/vide";

  // Secure addresses only, nothing but direct access known.
  UrlsTest({https1});
  const auto seul = Chercher().GetTabPropositions();
  ASSERT_EQ(seul.size(), 1u) << Decrire(seul);
  EXPECT_EQ(seul[0].GenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(FRecherche->GetTabDemandesAuthProxy().size(), 0u);

  // A plain address and a proxy that reaches both kinds; the second secure host is out of its reach.
  UrlsTest({https1, http});
  AjouterProxy(tinyproxy->Adresse());
  // Both ways reach everything, so both are proposed, the system's first. The proxy serves plain
  // and secure addresses alike and needs no exception.
  const auto paire = Chercher().GetTabPropositions();
  ASSERT_EQ(paire.size(), 2u) << Decrire(paire);
  EXPECT_EQ(paire[0].GenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(paire[1].GenreConfigProxy, gcpConfigKerbel);
  EXPECT_EQ(paire[1].ProxyHttpKerbel, tinyproxy->Adresse());
  EXPECT_EQ(paire[1].ProxyHttpsKerbel, tinyproxy->Adresse());
  EXPECT_TRUE(paire[1].TabExceptionsProxiesKerbel.empty());

  UrlsTest({https1, https2, http});
  // The proxy does not tunnel to the second server, which direct access does reach. The proxy is
  // still proposed, with that host as its exception.
  const auto exception = Chercher().GetTabPropositions();
  ASSERT_EQ(exception.size(), 2u) << Decrire(exception);
  EXPECT_EQ(exception[1].TabExceptionsProxiesKerbel, std::vector<String>{u"localhost"});
}

TEST_F(RechercheAutresConfigClientsHttp, JamaisPlusDeTravailleursQueLaReserve) {
  auto origine = std::make_unique<test::PairHttpEssai>("origine");
  if (origine->Port() == 0) GTEST_SKIP() << "python3 origin did not start";
  // After the peer: each temporary folder brings its own machine settings.
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kReglageNbMaxTravailleursRechercheConfigClientsHttp, TValeurRegistre::Chaine(u"2")), 0);
  const String base = u"http://" + origine->Adresse();
  // Three addresses with direct access and two proxies make up to nine pairs to try, so a search
  // that gave each pair its own worker would go well past the limit of 2.
  UrlsTest({base + u"/vide", base + u"/a", base + u"/b"});
  AjouterProxy(u"127.0.0.1:1");
  AjouterProxy(u"127.0.0.1:2");
  const auto propositions = Chercher().GetTabPropositions();
  EXPECT_LE(FRecherche->MaxTravailleursEnCours(), 2);
  // The lower bound shows that workers were really counted; a counter left at 0 would pass the
  // check above.
  EXPECT_GE(FRecherche->MaxTravailleursEnCours(), 1);
  // Neither added proxy leads anywhere, so only the system's configuration is proposed.
  ASSERT_EQ(propositions.size(), 1u) << Decrire(propositions);
  EXPECT_EQ(propositions[0].GenreConfigProxy, gcpConfigSysteme);
}

}  // namespace
}  // namespace orv
