// The console's main road without windows, end to end: the road's driver program run as a process
// against the fake data server, the fake network controller and the UDP responder, each a process
// of its own started with an argument vector, in temporary machine and user hives, HOME, data root
// and runtime folder. Every child is stopped by its process id and none may be left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "administration/controleur/ClientControleur.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "app/coeur/RolesApplication.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "comm/tcp/EnvoiHost.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/EspaceReseauPrive.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/login/SecretAuthentification.h"

namespace orv {
namespace {

// The same constant feeds the hash in the account files, the line typed on the driver's standard
// input and the search in Route, so changing it here keeps all three in step.
constexpr char kMotDePasse[] = "Secret!42";
// It enters the hash computation and is also written as "alea" in both account files; with two
// different values the peers would compare against a hash they could not reproduce.
constexpr StringView kAleaCompte = u"{5B1C2D3E-4F50-4617-8A9B-0C1D2E3F4A5B}";
// The responder listens on this UDP port and the driver receives it as --port-udp, so both sides
// must take it from here.
constexpr uint16_t kPortRechercheEssai = 21300;

// getline drops the line feed and a final one adds no empty element: "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives no line at all. A carriage return would stay in the line.
std::vector<std::string> Lignes(const std::string& ATexte) {
  std::vector<std::string> lignes;
  std::istringstream flux(ATexte);
  for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
  return lignes;
}

// A test calls Fichiers first, because both peers are given the paths of the files it writes, then
// starts a peer and runs the driver through Route. The tests keep their peers in local variables,
// which are destroyed before the fixture's destructor looks for leftover children.
class RouteSansFenetres : public testing::Test {
protected:
  // Everything set here must be in place before the first child starts, since a child reads HOME
  // from the environment it inherits. The checks are EXPECT because GoogleTest's fatal assertions
  // cannot be used in a constructor.
  RouteSansFenetres() {
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(FDossier.Sous("donnees"))), 0);
    std::filesystem::create_directories(FDossier / "home");
    FEnvironnement.Definir("HOME", (FDossier / "home").string());
    const TypeVersion version = CreerInformationApplication()->GetVersion();
    FVersion = std::to_string(version.GetNumeroOuZero(0)) + "." + std::to_string(version.GetNumeroOuZero(1)) + ".0.0";
    FVersionSuivante =
        std::to_string(version.GetNumeroOuZero(0)) + "." + std::to_string(version.GetNumeroOuZero(1) + 1) + ".0.0";
  }
  // With WNOHANG, waitpid returns 0 if a child is still running and a process id if one has ended
  // without being waited for. Only -1 with ECHILD proves that there is no child of either kind.
  ~RouteSansFenetres() override {
    // Every child was stopped by its id: none is left to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // waitpid can also return -1 for other reasons, so errno is read straight after it, before
    // another call can change it.
    EXPECT_EQ(errno, ECHILD);
  }

  // The generated stream of 100 users and its manifest, and the accounts of both peers: the
  // administrator "Jean.Dupont" with the test's password.
  void Fichiers() {
    // A failed ASSERT leaves only this helper, not the test that called it, which is why the tests
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    ASSERT_EQ(
        test::Executer({"/usr/bin/python3",
                        test::CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"), "flux",
                        (FDossier / "utilisateurs.bin").string(), (FDossier / "manifeste.json").string()}),
        0);
    // Kept for UtilisateursAttendus, so the expected listing comes from the same generator run as
    // the stream the peers serve.
    FManifeste = nlohmann::json::parse(FDossier.Lire("manifeste.json"));
    // The peers receive this hash and the account's "alea", not the password itself.
    const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(
        TypeMotDePasseOffusque::Create(UTF8ToString(kMotDePasse)), TypeMotDePasseOffusque::Create(kAleaCompte), false);
    // One object serves both account files: it is written once for the data server, then changed
    // and written again for the controller, so the order of the statements below decides what each
    // peer gets.
    nlohmann::json compte = {{"login", "Jean.Dupont"},
                             {"alea", UTF8Encode(kAleaCompte)},
                             {"empreinte_mot_de_passe", UTF8Encode(empreinte.ValeurEnClair())},
                             {"comparaison_login", 20},
                             {"comparaison_mot_de_passe", 0},
                             {"ident", 1001}};
    compte["secret"] = "A1BA13C7DCAF8846544503BE9A28BE30";
    // The inner braces make an array holding one account. The stream is a temporary, so the file
    // is flushed and closed at the end of the statement, before a peer can open it.
    std::ofstream(FDossier / "comptes_serveur.json") << nlohmann::json{{"comptes", {compte}}}.dump();
    // From here on the changes reach the controller's file only: another secret and two more
    // fields.
    compte["secret"] = "5345435245542d4a442d3432";
    compte["genre"] = 0;
    compte["resultat"] = 0;
    std::ofstream(FDossier / "comptes_controleur.json")
        << nlohmann::json{{"refuser", false}, {"comptes", {compte}}}.dump();
  }

  // Starts the peer and waits (bounded) until it listens on APort.
  std::unique_ptr<test::ProcessusExterne> Demarrer(const std::vector<std::string>& AArguments, int APort) {
    // The checks here are not fatal, as a function returning a value cannot use ASSERT. The
    // process is returned even after a failure, so the caller still owns it and can stop it.
    auto pair = std::make_unique<test::ProcessusExterne>(AArguments);
    EXPECT_TRUE(pair->Demarre());
    // Waits up to 30 seconds for the peer's first line. Reading it here also takes it out of the
    // output, so LignesPair and the kill test see only what follows.
    EXPECT_EQ(pair->LireLigne(30000), "pret");
    EXPECT_TRUE(test::AttendrePortTcp(APort, pair.get()));
    return pair;
  }

  // The data server with its users base (roles 264) and the console's login; AAutres (a product or
  // a version of its own) come last and take precedence.
  std::unique_ptr<test::ProcessusExterne> DemarrerServeurDonnees(int APort,
                                                                 const std::vector<std::string>& AAutres = {}) {
    // Accepts a folder that already exists, so a test may start several data servers in turn on
    // the same base, as the incompatibility test does.
    std::filesystem::create_directories(FDossier / "base");
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(),
                                       "--base",
                                       (FDossier / "base").string(),
                                       "--roles",
                                       "264",
                                       "--administration",
                                       "1",
                                       "--port-socket",
                                       std::to_string(APort),
                                       "--version",
                                       FVersion,
                                       "--roles-console",
                                       std::to_string(kRolesConsoleVersServeur),
                                       "--comptes",
                                       (FDossier / "comptes_serveur.json").string(),
                                       "--base-utilisateurs",
                                       (FDossier / "utilisateurs.bin").string()};
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    return Demarrer(arguments, APort);
  }

  // Works like DemarrerServeurDonnees, but --base names the users file here, whereas for the data
  // server it names a folder and the users file has its own option. AAutres again comes last, so
  // that a second --version replaces the first.
  std::unique_ptr<test::ProcessusExterne> DemarrerControleur(int APort, const std::vector<std::string>& AAutres = {}) {
    std::vector<std::string> arguments{test::ProgrammeFauxControleur(),
                                       "--port",
                                       std::to_string(APort),
                                       "--version",
                                       FVersion,
                                       "--roles-console",
                                       std::to_string(kRolesConsoleVersControleur),
                                       "--comptes",
                                       (FDossier / "comptes_controleur.json").string(),
                                       "--base",
                                       (FDossier / "utilisateurs.bin").string()};
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    return Demarrer(arguments, APort);
  }

  // The driver run to its end (bounded), with AEntree on its standard input.
  test::ResultatExecution Route(const std::vector<std::string>& AArguments, const std::string& AEntree = "") {
    // The password travels in AEntree, not in the argument vector, which other processes can
    // usually read.
    std::vector<std::string> arguments{test::ProgrammeRouteSansFenetres()};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    test::ResultatExecution resultat = test::ExecuterAvecEntree(arguments, AEntree, 120000);
    // Checked at each run, successful or not: the test's password must appear neither in the
    // listing nor in an error message.
    EXPECT_EQ(resultat.Sortie.find(kMotDePasse), std::string::npos);
    EXPECT_EQ(resultat.Erreur.find(kMotDePasse), std::string::npos);
    return resultat;
  }

  // The listing's users, as the manifest lists them.
  std::vector<std::string> UtilisateursAttendus() const {
    // Each line is ident, login, nom and prenom separated by tabs, in the manifest's order. A
    // missing key makes at() throw, which fails the test rather than comparing against a shortened
    // line.
    std::vector<std::string> lignes;
    for (const auto& u : FManifeste.at("liste"))
      lignes.push_back(std::to_string(u.at("ident").get<int>()) + "\t" + u.at("login").get<std::string>() + "\t" +
                       u.at("nom").get<std::string>() + "\t" + u.at("prenom").get<std::string>());
    return lignes;
  }

  // Checks a listing: the title line (the entity's, ending with AFinTitre once logged in), the
  // count, then the users in ident order.
  void VerifierListe(const std::string& ASortie, const std::string& AFinTitre) {
    const std::vector<std::string> lignes = Lignes(ASortie);
    // Fatal because the title, the count and the begin() + 2 iterator below need at least two
    // lines.
    ASSERT_GE(lignes.size(), 2u) << ASortie;
    EXPECT_TRUE(lignes[0].starts_with("Serveur : Administration Serveur ")) << lignes[0];
    EXPECT_TRUE(lignes[0].ends_with(AFinTitre)) << lignes[0];
    EXPECT_EQ(lignes[1], "Utilisateurs : 100");
    // Comparing the whole vectors checks the number of users, their order and each field at once.
    EXPECT_EQ(std::vector<std::string>(lignes.begin() + 2, lignes.end()), UtilisateursAttendus());
    // These last two checks use the raw text, because splitting it into lines hides whether the
    // final line feed was there.
    EXPECT_TRUE(ASortie.ends_with("\n"));
    EXPECT_EQ(ASortie.find('\r'), std::string::npos);
  }

  // The peer's lines that start with APrefixe among those it printed by now.
  static std::vector<std::string> LignesPair(test::ProcessusExterne& APair, const std::string& APrefixe) {
    // Reads until 300 ms pass without a line. Lines with another prefix are read and dropped, and
    // nothing is kept for later, so a second call returns only what the peer printed since the
    // first.
    std::vector<std::string> lignes;
    for (std::string ligne; !(ligne = APair.LireLigne(300)).empty();)
      if (ligne.starts_with(APrefixe)) lignes.push_back(ligne);
    return lignes;
  }

  // Declared before the environment override, so destroyed after it: HOME points into this folder.
  test::DossierTemporaire FDossier;
  // No test names it; it is there for what its construction and destruction do.
  test::DossierExecutionEssai FCanal;
  test::SurchargeEnvironnement FEnvironnement;
  std::string FVersion;
  std::string FVersionSuivante;  // one minor version newer than the console
  // Null until Fichiers has run; UtilisateursAttendus would throw on it before that.
  nlohmann::json FManifeste;
};

// No peer is started, so the refusal has to come from reading the arguments alone. The cases
// include no mode at all, two modes together, an address without its port, a search given a login
// and a duration that is not a number.
TEST_F(RouteSansFenetres, UsageRefusesOptionsWithoutAModeAndUnknownOnes) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--identifiant", "Jean.Dupont"},
           {"--inconnue"},
           {},
           {"--serveur", "127.0.0.1", "--identifiant", "Jean.Dupont"},
           {"--serveur", "127.0.0.1:80", "--controleur", "127.0.0.1", "--identifiant", "Jean.Dupont"},
           {"--rechercher", "--identifiant", "Jean.Dupont"},
           {"--controleur", "127.0.0.1"},
           {"--rechercher", "--duree", "abc"}}) {
    const test::ResultatExecution resultat = Route(arguments);
    EXPECT_EQ(resultat.Code, 2) << testing::PrintToString(arguments);
    EXPECT_TRUE(resultat.Erreur.starts_with("usage : orv_route_sans_fenetres --rechercher")) << resultat.Erreur;
    EXPECT_EQ(resultat.Sortie, "");
  }
}

// Three runs against the same address tell the exit codes apart: 0 for a listing, 4 for a refused
// login and 3 once nobody listens any more.
TEST_F(RouteSansFenetres, TheDataServerOfTheCommandLineListsItsUsersAfterTheLogin) {
  ASSERT_NO_FATAL_FAILURE(Fichiers());
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  std::unique_ptr<test::ProcessusExterne> serveur = DemarrerServeurDonnees(port);
  const std::string adresse = "127.0.0.1:" + std::to_string(port);

  const test::ResultatExecution reussite =
      Route({"--serveur", adresse, "--identifiant", "Jean.Dupont"}, std::string(kMotDePasse) + "\n");
  EXPECT_EQ(reussite.Code, 0) << reussite.Erreur;
  VerifierListe(reussite.Sortie, " - M. Dupont Jean connecté");
  // The authentication, then the download of the users base.
  const std::vector<std::string> auth = LignesPair(*serveur, "auth ");
  // The first line must be a login step and another the download, so fewer than two lines cannot
  // be right. Being fatal, it also protects the call to front().
  ASSERT_GE(auth.size(), 2u);
  EXPECT_FALSE(auth.front().starts_with("auth RecupererBaseUtilisateurs"));
  // The size stands for "not found", and min keeps the first match. With two login lines followed
  // by two download lines the result is 2; with no download it stays 4 and the EXPECT_LT below
  // fails.
  size_t telechargement = auth.size();
  for (size_t i = 0; i < auth.size(); ++i)
    if (auth[i].starts_with("auth RecupererBaseUtilisateurs")) telechargement = std::min(telechargement, i);
  EXPECT_LT(telechargement, auth.size()) << testing::PrintToString(auth);
  EXPECT_GT(telechargement, 0u);

  // The server that has just accepted the account is used again, so only the password differs from
  // the successful run.
  const test::ResultatExecution refus = Route({"--serveur", adresse, "--identifiant", "Jean.Dupont"}, "Mauvais!1\n");
  EXPECT_EQ(refus.Code, 4) << refus.Erreur;
  EXPECT_NE(refus.Erreur.find("Identifiant ou mot de passe incorrect"), std::string::npos) << refus.Erreur;
  EXPECT_EQ(refus.Sortie, "");

  EXPECT_EQ(serveur->Arreter(), 0);
  // The password is the right one, so the failure can only come from the server having stopped.
  const test::ResultatExecution arrete =
      Route({"--serveur", adresse, "--identifiant", "Jean.Dupont", "--delai", "2"}, std::string(kMotDePasse) + "\n");
  EXPECT_EQ(arrete.Code, 3) << arrete.Erreur;
  EXPECT_FALSE(arrete.Erreur.empty());
  EXPECT_EQ(arrete.Sortie, "");
}

// Follows the data server's test, but the controller's title ends at the name, without "connecté",
// and its lines start with "login".
TEST_F(RouteSansFenetres, TheControllerListsItsUsersAfterTheLoginAndARefusalShowsItsCauses) {
  ASSERT_NO_FATAL_FAILURE(Fichiers());
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  std::unique_ptr<test::ProcessusExterne> controleur = DemarrerControleur(port);
  const std::string adresse = "127.0.0.1:" + std::to_string(port);

  const test::ResultatExecution reussite =
      Route({"--controleur", adresse, "--identifiant", "Jean.Dupont"}, std::string(kMotDePasse) + "\n");
  EXPECT_EQ(reussite.Code, 0) << reussite.Erreur;
  VerifierListe(reussite.Sortie, " - M. Dupont Jean");
  // The login, then the download of the users base.
  const std::vector<std::string> login = LignesPair(*controleur, "login ");
  ASSERT_FALSE(login.empty());
  EXPECT_EQ(login.front(), "login InitialiserLogin");
  // The peer's lines are collected before the wrong password is tried; otherwise the last one
  // could belong to the refused login instead of the download.
  EXPECT_TRUE(login.back().starts_with("login RecupererBaseUtilisateurs ")) << testing::PrintToString(login);

  const test::ResultatExecution refus = Route({"--controleur", adresse, "--identifiant", "Jean.Dupont"}, "Mauvais!1\n");
  EXPECT_EQ(refus.Code, 4) << refus.Erreur;
  EXPECT_NE(refus.Erreur.find("Causes possibles : "), std::string::npos) << refus.Erreur;
  EXPECT_EQ(refus.Sortie, "");
  EXPECT_EQ(controleur->Arreter(), 0);
}

// The controller killed while it holds the users-base download that follows the login: the road
// ends as one without connection, its reason on the error output, not as a refused login.
TEST_F(RouteSansFenetres, AControllerKilledDuringTheLoginEndsTheRoadWithoutConnection) {
  ASSERT_NO_FATAL_FAILURE(Fichiers());
  // Takes the file Fichiers wrote and adds one field, before the controller starts.
  nlohmann::json comptes = nlohmann::json::parse(FDossier.Lire("comptes_controleur.json"));
  comptes["retenir_base"] = true;
  std::ofstream(FDossier / "comptes_controleur.json") << comptes.dump();
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  std::unique_ptr<test::ProcessusExterne> controleur = DemarrerControleur(port);
  // Written by the thread and read only after join, which makes the result visible here without a
  // lock.
  test::ResultatExecution resultat;
  // Route blocks until the driver ends, so it needs its own thread while this one watches the
  // controller and kills it at the right moment.
  std::thread route([&] {
    resultat =
        Route({"--controleur", "127.0.0.1:" + std::to_string(port), "--identifiant", "Jean.Dupont", "--delai", "60"},
              std::string(kMotDePasse) + "\n");
  });
  bool telechargement = false;
  // At most 600 reads of 100 ms, about a minute if the controller stays silent. Other lines each
  // use up one turn, and a read that times out gives an empty string, which does not match.
  for (int i = 0; i < 600 && !telechargement; ++i)
    telechargement = controleur->LireLigne(100).starts_with("login RecupererBaseUtilisateurs");
  // Not fatal on purpose: leaving the test here would destroy a thread that has not been joined,
  // which ends the whole program.
  EXPECT_TRUE(telechargement);
  // SIGKILL cannot be caught, so the controller has no chance to answer the download it is
  // holding.
  kill(controleur->Pid(), SIGKILL);
  // The result is not compared, since a killed process has no exit status of its own. The child
  // must still be gone before the fixture's destructor runs.
  controleur->Arreter();
  route.join();
  EXPECT_EQ(resultat.Code, 3) << resultat.Erreur;
  // Why: the lost link or the failed download, told as the entity's message, never the refusal's causes.
  EXPECT_NE(resultat.Erreur.find("Échec de la connexion au contrôleur"), std::string::npos) << resultat.Erreur;
  EXPECT_EQ(resultat.Erreur.find("Causes possibles"), std::string::npos) << resultat.Erreur;
  EXPECT_EQ(resultat.Sortie, "");
}

TEST_F(RouteSansFenetres, AServerOrControllerThatDoesNotMatchTheConsoleIsRefusedAsIncompatible) {
  ASSERT_NO_FATAL_FAILURE(Fichiers());
  // Any number other than the console's will do; adding one guarantees a difference.
  const std::string autreProduit = std::to_string(static_cast<int>(CreerInformationApplication()->GetProduit()) + 1);
  struct TypeCas {
    bool Controleur;
    std::vector<std::string> Autres;
    std::string Explication;  // on the standard error
  };
  for (const TypeCas& cas :
       std::vector<TypeCas>{{false, {"--version", FVersionSuivante}, "Les deux applications sont incompatibles."},
                            {false, {"--produit", autreProduit}, "Les deux applications sont incompatibles."},
                            {true, {"--version", FVersionSuivante}, "Télécharger la version compatible"}}) {
    // Names the options and the kind of peer in each failure message, since all the cases share
    // the same checks.
    SCOPED_TRACE(testing::PrintToString(cas.Autres) + (cas.Controleur ? " contrôleur" : " serveur"));
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    std::unique_ptr<test::ProcessusExterne> pair =
        cas.Controleur ? DemarrerControleur(port, cas.Autres) : DemarrerServeurDonnees(port, cas.Autres);
    // The account and password are valid, so the mismatch is the only reason left for a refusal.
    const test::ResultatExecution resultat =
        Route({cas.Controleur ? "--controleur" : "--serveur", "127.0.0.1:" + std::to_string(port), "--identifiant",
               "Jean.Dupont"},
              std::string(kMotDePasse) + "\n");
    EXPECT_EQ(resultat.Code, 5) << resultat.Erreur;
    EXPECT_NE(resultat.Erreur.find(cas.Explication), std::string::npos) << resultat.Erreur;
    EXPECT_EQ(resultat.Sortie, "");
    // Refused before any login: the peer was never asked to authenticate anyone.
    EXPECT_EQ(LignesPair(*pair, cas.Controleur ? "login " : "auth "), std::vector<std::string>{});
    EXPECT_EQ(pair->Arreter(), 0);
  }
}

TEST_F(RouteSansFenetres, TheSearchFindsTheControllerWhoseAddressTheConsoleIsThenGiven) {
  // Created before the controller and the responder start, because a process inherits the network
  // namespace of its parent. Where it cannot be created, the test is skipped rather than failed.
  test::EspaceReseauPrive espace;
  if (!espace.Pret()) GTEST_SKIP() << "pas d'espace réseau privé (ip, droits) : recherche UDP non essayée";
  ASSERT_NO_FATAL_FAILURE(Fichiers());
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  std::unique_ptr<test::ProcessusExterne> controleur = DemarrerControleur(port);

  // The controller's host description, written by the project's writer.
  const Ref<IInformationApplication> console = CreerInformationApplication();
  TEnvoiHostServeurAncien host;
  host.FGenreProduit = console->GetProduit();
  host.FGenreApplication = GAI_Controleur;
  // Built from the same two numbers as FVersion, so the numeric and the text forms of the version
  // agree.
  host.FVersion = TypeVersion{console->GetVersion().GetNumeroOuZero(0), console->GetVersion().GetNumeroOuZero(1), 0, 0};
  host.FStrVersion = UTF8ToString(FVersion);
  // The accent checks that the name survives the XML file, the UDP answer and the driver's output.
  host.FNomFichier = u"Réseau essai";
  host.FHost = u"controleur-essai";
  // The cast loses nothing: the port was checked to be above zero, and a TCP port fits in 16 bits.
  host.FPortTCP = static_cast<uint16_t>(port);
  host.FIdentifiantBase = u"{0}";
  const TBytes octets = DocumentDescription([&](const Ref<IDOMNode>& ARacine) { host.EcrireXml(ARacine); });
  std::ofstream(FDossier / "description.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  test::ProcessusExterne repondeur(
      {"/usr/bin/python3", test::CheminDonneesEssai("/../tests/peers/repondeur_decouverte_udp.py"), "--port",
       std::to_string(kPortRechercheEssai), "--mode", "groupe", "--reponse", (FDossier / "description.xml").string()});
  // A datagram sent before the responder is listening would simply be lost, so the search must
  // wait for this line.
  ASSERT_EQ(repondeur.LireLigne(30000), "pret");

  const test::ResultatExecution recherche =
      Route({"--rechercher", "--port-udp", std::to_string(kPortRechercheEssai), "--duree", "3"});
  EXPECT_EQ(recherche.Code, 0) << recherche.Erreur;
  // Comparing the whole output also proves that the controller is listed exactly once, with no
  // line before or after it.
  EXPECT_EQ(recherche.Sortie, "127.0.0.1:" + std::to_string(port) + "\t" +
                                  std::to_string(static_cast<int>(console->GetProduit())) + "\tRéseau essai\t" +
                                  FVersion + "\toui\n");

  // The line is never connected to by itself: the user passes its address.
  const std::vector<std::string> champs = [&] {
    std::vector<std::string> resultat;
    std::istringstream ligne(recherche.Sortie.substr(0, recherche.Sortie.find('\n')));
    for (std::string champ; std::getline(ligne, champ, '\t');) resultat.push_back(champ);
    return resultat;
  }();
  // An empty search result gives no field, and champs[0] below would then be out of range.
  ASSERT_FALSE(champs.empty());
  const std::string portLu = champs[0].substr(champs[0].rfind(':') + 1);
  const test::ResultatExecution connexion =
      Route({"--controleur", "127.0.0.1:" + portLu, "--identifiant", "Jean.Dupont"}, std::string(kMotDePasse) + "\n");
  EXPECT_EQ(connexion.Code, 0) << connexion.Erreur;
  VerifierListe(connexion.Sortie, " - M. Dupont Jean");

  EXPECT_EQ(repondeur.Arreter(), -1);  // Python ends on SIGTERM without an exit status of its own
  EXPECT_EQ(controleur->Arreter(), 0);
}

}  // namespace
}  // namespace orv
