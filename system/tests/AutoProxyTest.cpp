#include "system/proxyconfig/AutoProxy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/ScriptProxy.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/ExceptionWinhttp.h"
#include "system/proxyconfig/DecouverteProxy.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"
#include "system/tests/ProxysEssai.h"
#include "system/windows/DroitsWindows.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A plain HTTP server of a folder on loopback (python3 -m http.server).
class ServeurFichiersAutoProxy {
public:
  explicit ServeurFichiersAutoProxy(const std::filesystem::path& ADossier)
      : FPort(test::PortTcpLibre()),
        FProcessus({"/usr/bin/python3", "-m", "http.server", std::to_string(FPort), "--bind", "127.0.0.1",
                    "--directory", ADossier.string()}) {
    FPret = test::AttendrePortTcp(FPort);
  }
  bool Pret() const { return FPret; }
  String Url(const std::string& AChemin) const {
    return UTF8ToString("http://127.0.0.1:" + std::to_string(FPort) + "/" + AChemin);
  }

private:
  int FPort;
  test::ProcessusExterne FProcessus;
  bool FPret = false;
};

TEST(DecouverteProxy, ReponsesDeScript) {
  struct Cas {
    StringView Reponse, Proxies;
  } cas[] = {
      {u"DIRECT", u""},
      {u"PROXY p1:3128; PROXY p2:8080", u"p1:3128;p2:8080"},
      {u"PROXY p1:3128; DIRECT", u"p1:3128"},
      {u"DIRECT; PROXY p1:3128", u""},
      {u"SOCKS s:1080; HTTPS h:443", u"h:443"},
      {u"  proxy  a:1 ;;", u"a:1"},
      {u"PROXY", u""},
      {u"", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(ReponseScriptEnProxies(c.Reponse), c.Proxies) << UTF8Encode(c.Reponse);
}

TEST(DecouverteProxy, AdresseWpadJamaisSousDeuxLabels) {
  struct Cas {
    StringView Domaine, Url;
  } cas[] = {
      {u"test.example", u"http://wpad.test.example/wpad.dat"},
      {u"a.b.example.", u"http://wpad.a.b.example/wpad.dat"},
      {u"example", u""},
      {u"", u""},
      {u".", u""},
      {u"a..b", u""},
      {u"ex/ample.org", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(AdresseWpadDeDomaine(c.Domaine), c.Url) << UTF8Encode(c.Domaine);
}

TEST(DecouverteProxy, PreferencesFirefox) {
  struct Cas {
    const char* Nom;
    StringView Texte;
    std::vector<String> Url, Proxies, Exceptions;
  } cas[] = {
      {"complet",
       u"user_pref(\"network.proxy.autoconfig_url\", \"http://pac/x.pac\");\n"
       u"user_pref(\"network.proxy.http\", \"hp\");\nuser_pref(\"network.proxy.http_port\", 3128);\n"
       u"user_pref(\"network.proxy.no_proxies_on\", \"localhost, .lan,\");\n"
       u"user_pref(\"network.proxy.ssl\", \"sp\");\nuser_pref(\"network.proxy.ssl_port\", 443);\n",
       {u"http://pac/x.pac"},
       {u"hp:3128", u"sp:443"},
       {u"localhost", u".lan"}},
      // Read forward only: the line met first is taken, the other one is behind the position.
      {"ssl avant http",
       u"user_pref(\"network.proxy.ssl\", \"sp\");\nuser_pref(\"network.proxy.ssl_port\", 443);\n"
       u"user_pref(\"network.proxy.http\", \"hp\");\nuser_pref(\"network.proxy.http_port\", 3128);\n",
       {},
       {u"hp:3128"},
       {}},
      {"hote http vide",
       u"user_pref(\"network.proxy.http\", \"\");\nuser_pref(\"network.proxy.http_port\", 0);\n"
       u"user_pref(\"network.proxy.no_proxies_on\", \"intra\");\n",
       {},
       {},
       {u"intra"}},
      {"valeur sans fin", u"user_pref(\"network.proxy.http\", \"hp", {}, {}, {}},
  };
  for (const Cas& c : cas) {
    const TypeParamProxyNavigateur param = ExtraireParamProxyFirefox(c.Texte);
    EXPECT_EQ(param.UrlConfig, c.Url) << c.Nom;
    EXPECT_EQ(param.Proxies, c.Proxies) << c.Nom;
    EXPECT_EQ(param.Exceptions, c.Exceptions) << c.Nom;
  }
}

TEST(DecouverteProxy, VariablesEnvironnement) {
  const TypeParamProxyNavigateur param = ExtraireParamProxyEnvironnement(
      u"http://u:mdp@env.essai:3128/", u"envs.essai:8443; https://t.essai/", u"localhost, .lan;x");
  EXPECT_EQ(param.Proxies, (std::vector<String>{u"env.essai:3128", u"envs.essai:8443", u"t.essai:443"}));
  EXPECT_EQ(param.Exceptions, (std::vector<String>{u"localhost", u".lan", u"x"}));
  EXPECT_TRUE(ExtraireParamProxyEnvironnement(u"http://", u"", u"").Proxies.empty());
}

TEST(DecouverteProxy, EvaluationDansLeProgrammeAuxiliaire) {
  const auto octets = [](std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); };
  EXPECT_EQ(
      EvaluerScriptProxy(octets("function FindProxyForURL(u, h) { return h == \"a\" ? \"DIRECT\" : \"PROXY p:1\"; }"),
                         u"http://b/", u"b"),
      u"PROXY p:1");
  const auto debut = std::chrono::steady_clock::now();
  try {
    EvaluerScriptProxy(octets("function FindProxyForURL(u, h) { for (;;) {} }"), u"http://b/", u"b", 500);
    ADD_FAILURE() << "no time-out";
  } catch (const EScriptProxy& e) {
    EXPECT_TRUE(e.FDelaiDepasse);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  try {
    EvaluerScriptProxy(octets("function ("), u"http://b/", u"b");
    ADD_FAILURE() << "a bad script was accepted";
  } catch (const EScriptProxy& e) {
    EXPECT_FALSE(e.FDelaiDepasse);
  }
  test::AttendreException<EScriptProxy>(
      [&] { EvaluerScriptProxy(TBytes(kTailleMaxScriptProxy + 1, ' '), u"http://b/", u"b"); }, RS_ScriptProxyTropGrand);
}

class AutoProxy : public ::testing::Test {
protected:
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"users")), 0);
    std::filesystem::create_directories(FDossier / "config");
    std::filesystem::create_directories(FDossier / "www");
    Demarrer();
  }
  void TearDown() override { Arreter(); }

  // The configuration thread reads the environment: a test changes it between Arreter and Demarrer only.
  void Demarrer() {
    FThread = std::make_unique<TThreadConfigClientsHttp>(FDossier.Sous("config"), u"Agent", [](const String& AFichier) {
      return Ref<IPersistanceParametresApplicatifPartages>(
          TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
    });
    FThread->Start();
    FThread->AttendreFinInitialisation();
  }
  void Arreter() {
    if (FThread) {
      FThread->DemanderArret();
      FThread.reset();
    }
  }

  template <class T>
  void Attendre(const Ref<T>& ATraitement) {
    AttendreTraitementConfigClientsHttp(
        *FThread, Ref<IAttente>(FAttente),
        Ref<ITraitementConfigClientsHttp>(static_cast<TTraitementConfigClientsHttp*>(ATraitement.get())));
  }
  Ref<TTraitementAutoProxy> Evaluer(StringView AUrlConfig, StringView AUrl) {
    auto traitement =
        Creer<TTraitementAutoProxy>(true, Ref<IReveilThread>(FAttente), *FThread, nullptr, AUrlConfig, AUrl);
    Attendre(traitement);
    return traitement;
  }
  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp copie;
    copie.FRevision = -1;
    FThread->VerifierChangementConfig(copie, false);
    return copie;
  }
  static bool Contient(const std::vector<String>& ATab, StringView AValeur) {
    return std::find(ATab.begin(), ATab.end(), AValeur) != ATab.end();
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;  // put back after TearDown has stopped the thread
  std::unique_ptr<TThreadConfigClientsHttp> FThread;
  Ref<TAttenteBloquante> FAttente = Creer<TAttenteBloquante>(true);
};

TEST_F(AutoProxy, ScriptsTelecharges) {
  test::EcrireFichier(FDossier / "www/direct.pac", "function FindProxyForURL(u, h) { return \"DIRECT\"; }");
  test::EcrireFichier(FDossier / "www/deux.pac",
                      "function FindProxyForURL(u, h) { return \"PROXY p1.essai:3128; PROXY p2.essai:8080\"; }");
  ServeurFichiersAutoProxy serveur(FDossier / "www");
  if (!serveur.Pret()) GTEST_SKIP() << "python3 http.server did not start";

  const auto direct = Evaluer(serveur.Url("direct.pac"), u"http://cible.essai/");
  EXPECT_TRUE(direct->GetSucces());
  EXPECT_EQ(direct->GetProxy(), u"");
  EXPECT_EQ(direct->GetUrl(), u"http://cible.essai/");
  EXPECT_EQ(direct->GetTraces(), u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique " +
                                     serveur.Url("direct.pac") +
                                     u"\r\nAdresse évaluée : http://cible.essai/\r\nServeurs proxy obtenus : \r\n");

  const auto deux = Evaluer(serveur.Url("deux.pac"), u"http://cible.essai/");
  EXPECT_TRUE(deux->GetSucces());
  EXPECT_EQ(deux->GetProxy(), u"p1.essai:3128");
  TypeConfigClientsHttp config = Copie();
  EXPECT_TRUE(Contient(config.FTabProxiesConnus, u"p1.essai:3128"));
  EXPECT_TRUE(Contient(config.FTabProxiesConnus, u"p2.essai:8080"));

  const size_t connus = config.FTabProxiesConnus.size();
  const auto absent = Evaluer(serveur.Url("absent.pac"), u"http://cible.essai/");
  EXPECT_FALSE(absent->GetSucces());
  EXPECT_EQ(absent->GetProxy(), u"");
  const String message = MessageErreurWinHttp(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT, u"WinHttpGetProxyForUrl");
  const String traces = absent->GetTraces();
  ASSERT_GE(traces.size(), message.size() + 2);
  EXPECT_EQ(traces.substr(traces.size() - message.size() - 2), message + u"\r\n");
  EXPECT_EQ(Copie().FTabProxiesConnus.size(), connus);

  const auto ftp = Evaluer(u"ftp://127.0.0.1/x.pac", u"http://cible.essai/");
  EXPECT_FALSE(ftp->GetSucces());
}

TEST_F(AutoProxy, ParametresUtilisateurEtFirefox) {
  Arreter();
  FEnvironnement.Definir("HOME", FDossier.Chemin().string());
  FEnvironnement.Definir("http_proxy", "http://env.essai:3128/");
  FEnvironnement.Definir("https_proxy", "envs.essai:8443");
  FEnvironnement.Definir("no_proxy", "localhost,.interne");
  Demarrer();
  test::EcrireFichier(FDossier / ".mozilla/firefox/abc.default/prefs.js",
                      "user_pref(\"network.proxy.autoconfig_url\", \"http://pac.essai/p.pac\");\n"
                      "user_pref(\"network.proxy.http\", \"ff.essai\");\n"
                      "user_pref(\"network.proxy.http_port\", 8080);\n"
                      "user_pref(\"network.proxy.no_proxies_on\", \"ff.local\");\n");
  test::EcrireFichier(FDossier / ".mozilla/firefox/vide/prefs.js", "");
  auto traitement = Creer<TTraitementRechercheParamProxyNavigateurs>(true, Ref<IReveilThread>(FAttente));
  Attendre(traitement);
  const TypeConfigClientsHttp config = Copie();
  for (StringView proxy : {u"env.essai:3128", u"envs.essai:8443", u"ff.essai:8080"})
    EXPECT_TRUE(Contient(config.FTabProxiesConnus, proxy)) << UTF8Encode(proxy);
  for (StringView exception : {u"localhost", u".interne", u"ff.local"})
    EXPECT_TRUE(Contient(config.FTabExceptionsProxiesConnues, exception)) << UTF8Encode(exception);
  EXPECT_TRUE(Contient(config.FTabUrlConfigProxiesConnues, u"http://pac.essai/p.pac"));
}

TEST_F(AutoProxy, WpadParDhcpNeTrouveRien) {
  auto traitement = Creer<TTraitementWpad>(true, Ref<IReveilThread>(FAttente), *FThread, WINHTTP_AUTO_DETECT_TYPE_DHCP);
  Attendre(traitement);
  EXPECT_EQ(Copie().FUrlConfigProxies, u"");
}

// Run by the test below inside a private network and mount namespace, where wpad.test.example is
// the loopback address and test.example the resolver's search domain; skipped elsewhere.
TEST_F(AutoProxy, WpadDnsEspaceReseauPrive) {
  const char* dossier = std::getenv("ORV_ESSAI_WPAD_DOSSIER");
  if (!dossier) GTEST_SKIP() << "run inside the private network namespace only";
  const std::string d = dossier;
  ASSERT_EQ(test::Executer({"mount", "--bind", d + "/hosts", "/etc/hosts"}), 0);
  ASSERT_EQ(test::Executer({"mount", "--bind", d + "/resolv.conf", "/etc/resolv.conf"}), 0);
  ASSERT_EQ(test::Executer({"ip", "link", "set", "lo", "up"}), 0);
  test::ProcessusExterne serveur(
      {"/usr/bin/python3", "-m", "http.server", "80", "--bind", "127.0.0.1", "--directory", d + "/www"});
  ASSERT_TRUE(test::AttendrePortTcp(80));
  const String wpad = u"http://wpad.test.example/wpad.dat";

  // No configuration address yet: the one found becomes it.
  Attendre(Creer<TTraitementWpad>(true, Ref<IReveilThread>(FAttente), *FThread, WINHTTP_AUTO_DETECT_TYPE_DNS_A));
  TypeConfigClientsHttp config = Copie();
  EXPECT_EQ(config.FUrlConfigProxies, wpad);

  // The automatic mode evaluates the script found.
  const auto automatique = Evaluer(u"", u"http://cible.essai/");
  EXPECT_TRUE(automatique->GetSucces()) << UTF8Encode(automatique->GetTraces());
  EXPECT_EQ(automatique->GetProxy(), u"wpad.essai:3128");

  // One already set: the address found only joins the known ones.
  while (FThread->SetUrlConfigProxies(u"http://autre.essai/p.pac", config) &&
         config.FUrlConfigProxies != u"http://autre.essai/p.pac") {
  }
  FThread->SupprimerTabUrlConfigProxiesConnues({wpad}, config);
  Attendre(Creer<TTraitementWpad>(true, Ref<IReveilThread>(FAttente), *FThread, WINHTTP_AUTO_DETECT_TYPE_DNS_A));
  config = Copie();
  EXPECT_EQ(config.FUrlConfigProxies, u"http://autre.essai/p.pac");
  EXPECT_TRUE(Contient(config.FTabUrlConfigProxiesConnues, wpad));
}

TEST(WpadDns, DansUnEspaceReseauPrive) {
  if (std::getenv("ORV_ESSAI_WPAD_DOSSIER")) GTEST_SKIP() << "already inside";
  if (::geteuid() != 0 || !test::CommandeDisponible("unshare") || !test::CommandeDisponible("ip") ||
      test::Executer({"unshare", "--net", "--mount", "--", "true"}) != 0)
    GTEST_SKIP() << "no rights to make a private network namespace";
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "hosts", "127.0.0.1 localhost\n127.0.0.1 wpad.test.example\n");
  test::EcrireFichier(dossier / "resolv.conf", "nameserver 127.0.0.1\nsearch test.example\n");
  test::EcrireFichier(dossier / "www/wpad.dat", "function FindProxyForURL(u, h) { return \"PROXY wpad.essai:3128\"; }");
  std::error_code erreur;
  const std::string moi = std::filesystem::read_symlink("/proc/self/exe", erreur).string();
  test::SurchargeEnvironnement environnement;
  environnement.Definir("ORV_ESSAI_WPAD_DOSSIER", dossier.Chemin().string());
  std::string sortie;
  const int code = test::Executer(
      {"unshare", "--net", "--mount", "--", moi, "--gtest_filter=AutoProxy.WpadDnsEspaceReseauPrive"}, &sortie);
  EXPECT_EQ(code, 0) << sortie;
  EXPECT_NE(sortie.find("[  PASSED  ] 1 test"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace orv
