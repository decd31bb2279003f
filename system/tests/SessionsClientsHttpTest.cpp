#include "system/http/SessionsClientsHttp.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Hexa.h"
#include "foundation/translation/ModuleDeRessources.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/RequeteHttpThreadSecondaire.h"
#include "system/http/ServicesMiseAJourModuleHttp.h"
#include "system/tests/PkiEssai.h"
#include "system/tests/ProxysEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

TOuvertureParametresConfigClientsHttp SessionsEssaiOuverture() {
  return [](const String& AFichier) {
    return Ref<IPersistanceParametresApplicatifPartages>(
        TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
  };
}

// A sessions object whose login dialog answers from a script and counts its questions.
class SessionsEssaiScriptees : public TSessionsClientsHttp {
public:
  SessionsEssaiScriptees(StringView ADossier)
      : TSessionsClientsHttp(true, ADossier, u"Essai/1.0", SessionsEssaiOuverture()) {}
  std::vector<std::pair<String, String>> Reponses;  // empty pair: refusal
  std::vector<String> Questions;

protected:
  bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth) override {
    Questions.emplace_back(AProxy);
    if (Reponses.empty() || Reponses.front().first.empty()) return false;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(Reponses.front().first);
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(Reponses.front().second);
    Reponses.erase(Reponses.begin());
    return true;
  }
};

class SessionsEssaiAbonne : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
  ORV_CLASSE(SessionsEssaiAbonne, TObjetInterfacable, IAbonneChangementConfigClientsHttp)
public:
  explicit SessionsEssaiAbonne(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  void SurChangementConfig() override { ++Appels; }
  int Appels = 0;
};

class SessionsClientsHttpEssai : public testing::Test {
protected:
  // The folder exists, as the special folders give it.
  Ref<SessionsEssaiScriptees> Sessions() {
    std::filesystem::create_directories(FDossier.Chemin() / "config");
    return Creer<SessionsEssaiScriptees>(String(FDossier.Sous("config")));
  }
  test::DossierTemporaire FDossier;
  Ref<IAttente> FAttente = Creer<TAttenteBloquante>(true);
};

TEST(SessionsClientsHttpUserAgent, TexteExact) {
  auto info = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 4},
                                             uint8_t{1}, ITALIE, uint8_t{0});
  TypeInfoOS os{u"6.1.0", u"Debian 12", u"VER_NT_WORKSTATION", u"PROCESSOR_ARCHITECTURE_AMD64", u"Conteneur"};
  const String attendu = info->GetNomApplication() + u"_" + info->GetCodeGenre() +
                         u"/2026.1.4 (64bit; IT; Windows 6.1.0 Debian 12; VER_NT_WORKSTATION; "
                         u"PROCESSOR_ARCHITECTURE_AMD64; Conteneur; poste.essai)";
  ASSERT_FALSE(info->GetCodeGenre().empty());
  EXPECT_EQ(ConstruireUserAgent(*info, os, u"poste.essai"), attendu);
  os.ServicePack.clear();
  os.InformationsComplementaires.clear();
  EXPECT_EQ(ConstruireUserAgent(*info, os, u""),
            info->GetNomApplication() + u"_" + info->GetCodeGenre() +
                u"/2026.1.4 (64bit; IT; Windows 6.1.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_AMD64)");
}

TEST_F(SessionsClientsHttpEssai, ChangementAppliqueApresLesRequetesEnCours) {
  auto sessions = Sessions();
  auto abonne = Creer<SessionsEssaiAbonne>(true);
  sessions->AjouterAbonne(Ref<IAbonneChangementConfigClientsHttp>(abonne));
  TSessionClientsHttp& session = sessions->GetSession();
  auto formulaire = sessions->CreerSessionsPourThread();

  session.DebutRequete();
  session.DebutRequete();
  formulaire->SetGenreConfigProxy(gcpConfigKerbel);
  formulaire->SetProxyHttpKerbel(u"127.0.0.1:3999");
  session.FinRequete();
  sessions->VerifierChangementConfig(false);
  EXPECT_EQ(sessions->GetProxyHttpKerbel(), u"");
  session.FinRequete();
  EXPECT_EQ(sessions->GetProxyHttpKerbel(), u"");
  EXPECT_EQ(abonne->Appels, 0);
  session.DebutRequete();
  EXPECT_EQ(sessions->GetProxyHttpKerbel(), u"127.0.0.1:3999");
  EXPECT_EQ(abonne->Appels, 1);
  EXPECT_EQ(session.ProxyDeSession(u"exemple.essai", 80, false), u"127.0.0.1:3999");
  session.FinRequete();

  sessions->RenommerProxyConnu(u"127.0.0.1:3999", u"127.0.0.1:3999");
  EXPECT_EQ(abonne->Appels, 1);
  sessions->EnleverAbonne(Ref<IAbonneChangementConfigClientsHttp>(abonne));
  sessions->SetProxyHttpsKerbel(u"127.0.0.1:3998");
  EXPECT_EQ(abonne->Appels, 1);
}

TEST_F(SessionsClientsHttpEssai, ProxyEffectifEtScriptParRequete) {
  auto sessions = Sessions();
  sessions->SetGenreConfigProxy(gcpConfigKerbel);
  sessions->SetProxyHttpKerbel(u"127.0.0.1:3999");
  String proxy;
  EXPECT_FALSE(sessions->GetSession().TryGetProxy(u"exemple.essai", 80, false, FAttente, proxy));
  EXPECT_EQ(proxy, u"127.0.0.1:3999");

  // WPAD without an address: a script treatment runs for the request (none is found here).
  sessions->SetGenreConfigProxy(gcpWpad);
  EXPECT_FALSE(sessions->GetSession().TryGetProxy(u"exemple.essai", 80, false, FAttente, proxy));
  EXPECT_EQ(proxy, u"");
}

TEST_F(SessionsClientsHttpEssai, IdentifiantsDemandesUneFoisPuisStockes) {
  auto sessions = Sessions();
  TypeInfoAuthHttp info;
  sessions->Reponses = {{u"", u""}};
  EXPECT_FALSE(sessions->GetSession().TryGetInfoAuthProxy(u"p.essai:3128", WINHTTP_AUTH_SCHEME_BASIC,
                                                          WINHTTP_AUTH_SCHEME_BASIC, info));
  EXPECT_EQ(sessions->Questions.size(), 1u);
  EXPECT_TRUE(sessions->GetTabProxiesAvecInfoAuth().empty());

  sessions->Reponses = {{u"essai", u"secret"}};
  ASSERT_TRUE(sessions->GetSession().TryGetInfoAuthProxy(u"p.essai:3128", WINHTTP_AUTH_SCHEME_BASIC,
                                                         WINHTTP_AUTH_SCHEME_BASIC, info));
  EXPECT_EQ(info.Schema, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(sessions->GetTabProxiesAvecInfoAuth(), std::vector<String>{u"p.essai:3128"});
  TypeInfoAuthHttp stockee;
  EXPECT_TRUE(sessions->GetSession().TryGetInfoAuthProxy(u"p.essai:3128", WINHTTP_AUTH_SCHEME_BASIC,
                                                         WINHTTP_AUTH_SCHEME_BASIC, stockee));
  EXPECT_EQ(stockee.Identifiant.ValeurEnClair(), u"essai");
  EXPECT_EQ(sessions->Questions.size(), 2u);
}

TEST_F(SessionsClientsHttpEssai, RequetesAuTraversDeSquid) {
  test::SquidEssai squid(true);
  test::PairHttpEssai origine("origine");
  const int port = origine.Port();
  if (!squid.Pret() || port == 0) GTEST_SKIP() << "squid or python3 did not start";
  auto sessions = Sessions();
  sessions->SetGenreConfigProxy(gcpConfigKerbel);
  sessions->SetProxyHttpKerbel(squid.Adresse());
  auto envoyer = [&] {
    TClientHttp client(sessions->GetSession(), u"127.0.0.1", port);
    TRequeteHttp requete(client, FAttente, u"GET", u"/vide", false, false, u"HTTP/1.1");
    requete.Executer({}, u"", true);
    return requete.GetEnteteHttpParIndice(19);
  };
  sessions->Reponses = {{u"", u""}};
  EXPECT_EQ(envoyer(), u"407");
  EXPECT_EQ(sessions->Questions.size(), 1u);

  sessions->Reponses = {{u"essai", u"secret"}};
  EXPECT_EQ(envoyer(), u"200");
  EXPECT_EQ(sessions->Questions.size(), 2u);
  const size_t avant = squid.Journal().size();
  // Stored credentials go out with the first sending: squid logs no new 407.
  EXPECT_EQ(envoyer(), u"200");
  EXPECT_EQ(sessions->Questions.size(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string nouveau = squid.Journal().substr(avant);
  EXPECT_EQ(nouveau.find("/407"), std::string::npos) << nouveau;
  EXPECT_NE(nouveau.find("essai"), std::string::npos) << nouveau;
}

TEST_F(SessionsClientsHttpEssai, TesterProxyPrendLeProxyPourLesDeuxProtocoles) {
  test::SquidEssai squid(true);
  test::PairHttpEssai origine("origine");
  const int port = origine.Port();
  if (!squid.Pret() || port == 0) GTEST_SKIP() << "squid or python3 did not start";
  auto sessions = Sessions();
  sessions->SupprimerTabUrlTest(sessions->GetTabUrlTestPlusBuiltIn());
  sessions->AjouterUrlTest(UTF8ToString("http://127.0.0.1:" + std::to_string(port) + "/vide"));
  sessions->Reponses = {{u"essai", u"secret"}};
  const auto resultats = sessions->TesterProxy(squid.Adresse(), FAttente);
  ASSERT_EQ(resultats.size(), 1u);
  EXPECT_EQ(resultats[0].Proxy, squid.Adresse());
  EXPECT_EQ(resultats[0].Etat, etcSucces);
  EXPECT_EQ(sessions->Questions.size(), 1u);
  EXPECT_EQ(sessions->GetProxyHttpKerbel(), u"");
}

// --- The request on a secondary thread ---

class SessionsEssaiServiceRequete : public TServiceRequeteHttpThreadSecondaire {
public:
  using TServiceRequeteHttpThreadSecondaire::TServiceRequeteHttpThreadSecondaire;
  void TraiterReponse(const TBytes& AReponse, StringView, const TypeTabEntetesReponse& AEntetesReponse,
                      std::exception_ptr AException) override {
    ++Appels;
    Corps = std::string(AReponse.begin(), AReponse.end());
    Entetes = AEntetesReponse;
    Message.clear();
    if (AException) try {
        std::rethrow_exception(AException);
      } catch (const orv::Exception& e) {
        Message = e.Message();
      } catch (const std::exception& e) {
        Message = UTF8ToString(e.what());
      }
    AvecException = AException != nullptr;
  }
  int Appels = 0;
  std::string Corps;
  TypeTabEntetesReponse Entetes;
  String Message;
  bool AvecException = false;
};

TEST_F(SessionsClientsHttpEssai, RequeteSurThreadSecondaire) {
  test::PairHttpEssai origine("origine");
  const int port = origine.Port();
  if (port == 0) GTEST_SKIP() << "python3 origin server did not start";
  auto sessions = Sessions();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  struct Cas {
    std::string Url;
    bool Exception;
    String Message;
    std::string Corps;
    String ValeurEntete;
  };
  const Cas cas[] = {
      {base + "/204", false, u"", "", u""},
      {base + "/rien", true, u"Not Found", "absent", u""},
      {"http://127.0.0.1:1/vide", true, u"", "", u""},
      {"http://essai:secret@127.0.0.1:" + std::to_string(port) + "/auth", false, u"", "Basic ZXNzYWk6c2VjcmV0", u"oui"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Url);
    auto thread = std::make_unique<TThreadRequeteHttp>(*sessions, UTF8ToString(c.Url), u"GET", u"", TBytes{},
                                                       std::vector<String>{u"X-Present"}, 0, 60000, 30000, 30000);
    TThreadRequeteHttp* brut = thread.get();
    auto service = Creer<SessionsEssaiServiceRequete>(true, std::move(thread));
    service->Lancer();
    brut->WaitFor();
    for (int tour = 0; tour < 100 && !service->Termine(); ++tour) TServicesApplication::Invoquer(dsiIdle);
    ASSERT_TRUE(service->Termine());
    EXPECT_EQ(service->Appels, 1);
    EXPECT_EQ(service->AvecException, c.Exception);
    if (!c.Message.empty()) {
      EXPECT_EQ(service->Message, c.Message);
    }
    if (c.Url.find(":1/") != std::string::npos) {
      EXPECT_NE(service->Message, u"");
    }
    EXPECT_EQ(service->Corps, c.Corps);
    if (!c.Exception || !c.Message.empty()) {
      ASSERT_EQ(service->Entetes.size(), 1u);
      EXPECT_EQ(service->Entetes[0].Nom, u"X-Present");
      EXPECT_EQ(service->Entetes[0].Valeur, c.ValeurEntete);
    }
  }
}

// The module update through the sessions against a Python HTTPS origin serving a folder; the
// origin writes the User-Agent of each request into "agents".
TEST_F(SessionsClientsHttpEssai, MiseAJourDuModuleEnHttps) {
  const test::PkiEssai& pki = test::PkiEssai::Get();
  if (!pki.Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  test::MagasinsEssai magasins;
  OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(pki.Certificat("racine"), u"");
  const std::filesystem::path publie = FDossier.Chemin() / "publie";
  std::filesystem::create_directories(publie / "modules");
  std::ofstream(publie / "modules" / "fr.zip", std::ios::binary) << "nouveau module";
  const TBytes contenu = {'n', 'o', 'u', 'v', 'e', 'a', 'u', ' ', 'm', 'o', 'd', 'u', 'l', 'e'};
  std::ofstream(publie / "modules" / "fr.zip.md5") << UTF8Encode(ConvertirOctetsEnHexa(CalculerMd5(contenu), false));
  const std::string script =
      "import http.server, ssl, sys, os\n"
      "os.chdir(sys.argv[1])\n"
      "class H(http.server.SimpleHTTPRequestHandler):\n"
      "    def log_message(self, *a):\n"
      "        open('agents', 'a').write(self.headers.get('User-Agent', '') + '\\n')\n"
      "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)\n"
      "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
      "c.load_cert_chain(sys.argv[2], sys.argv[3])\n"
      "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
      "print('PORT', s.server_address[1], flush=True)\n"
      "s.serve_forever()\n";
  test::ProcessusExterne origine(
      {"/usr/bin/python3", "-c", script, publie.string(), pki.Pem("serveur"), pki.Cle("serveur")});
  const std::string ligne = origine.LireLigne(5000);
  if (ligne.rfind("PORT ", 0) != 0) GTEST_SKIP() << "python3 HTTPS origin did not start";
  const std::string base = "https://127.0.0.1:" + ligne.substr(5) + "/modules/";

  auto sessions = Sessions();
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IServicesMiseAJourModuleRessources::IID},
      Ref<IInterface>(Creer<TServicesMiseAJourModuleHttp>(true, Ref<ISessionsClientsHttp>(sessions))));
  std::ofstream(FDossier.Chemin() / "fr.zip", std::ios::binary) << "ancien module";
  TModuleDeRessources module(String(FDossier.Sous("fr.zip")));
  const bool installe = module.MettreAJour(UTF8ToString(base));
  TSingletonDictionnaireExtensions::SupprimerExtension(IServicesMiseAJourModuleRessources::IID);
  EXPECT_TRUE(installe);
  std::ifstream lu(FDossier.Chemin() / "fr.zip", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "nouveau module");
  std::ifstream agents(publie / "agents");
  std::string agent;
  std::getline(agents, agent);
  EXPECT_EQ(agent, "MiseAJourModuleDeRessources");
}

}  // namespace
}  // namespace orv
