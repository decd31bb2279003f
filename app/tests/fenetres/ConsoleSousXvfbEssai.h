// What the tests of the console's own program under a real X server share: the program's private
// home, runtime folder and data root, the fake controller or data server it is given (their
// accounts, the users base they send, the console's parameter file that names them), its stop (a stop order, then what
// it wrote), the windows found and the keys typed through xdotool, and the whole screen once its windows have settled
// (two captures a quarter of a second apart alike).
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "administration/controleur/ClientControleur.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "app/coeur/RolesApplication.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "users/login/SecretAuthentification.h"

namespace orv::test {

// HOME and the user's settings in a temporary folder, a runtime folder of its own and, with
// ADonneesCommunes, the machine's data root under "donnees" of the folder (the parameter file is
// then "donnees/Kerbel/ORVALIS/ADMINSERVEUR/<program>.xcfg").
struct EnvironnementConsoleEssai {
  explicit EnvironnementConsoleEssai(bool ADonneesCommunes = true) {
    Environnement.Definir("HOME", Dossier.Chemin().string());
    Environnement.Definir("XDG_CONFIG_HOME", (Dossier / "config").string());
    // The console's pipes in a folder of this test's own: consoles of tests run side by side
    // must not find each other's.
    const std::filesystem::path tubes = Dossier / "tubes";
    std::filesystem::create_directories(tubes);
    std::filesystem::permissions(tubes, std::filesystem::perms::owner_all);
    TCleRegistre reglages;
    EXPECT_EQ(reglages.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    EXPECT_EQ(reglages.EcrireValeur(kValeurDossierTubes, TValeurRegistre::Chaine(Dossier.Sous("tubes"))), 0);
    if (!ADonneesCommunes) return;
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(Dossier.Sous("donnees"))), 0);
  }

  DossierTemporaire Dossier;
  SurchargeEnvironnement Environnement;
  DossierExecutionEssai Canal;
};

// The password of the controller's administrator "Jean.Dupont".
inline constexpr char kMotDePasseControleurEssai[] = "Secret!42";

// The users base of 100 users a peer sends at login (the users tests' generated stream) in
// ADossier's "utilisateurs.bin", and the account file AComptes there, with the one administrator,
// "Jean.Dupont", as the controller (secret and answer of its own) or a data server knows him.
inline void EcrireComptesConsole(const DossierTemporaire& ADossier, const char* AComptes, bool AControleur) {
  EXPECT_EQ(
      Executer({"/usr/bin/python3", CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"),
                "flux", (ADossier / "utilisateurs.bin").string(), (ADossier / "manifeste.json").string()}),
      0);
  const String alea = u"{5B1C2D3E-4F50-4617-8A9B-0C1D2E3F4A5B}";
  const TypeMotDePasseOffusque empreinte =
      CalculerEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(UTF8ToString(kMotDePasseControleurEssai)),
                                  TypeMotDePasseOffusque::Create(alea), false);
  nlohmann::json compte = {{"login", "Jean.Dupont"},
                           {"alea", UTF8Encode(alea)},
                           {"empreinte_mot_de_passe", UTF8Encode(empreinte.ValeurEnClair())},
                           {"comparaison_login", 20},
                           {"comparaison_mot_de_passe", 0},
                           {"ident", 1001}};
  nlohmann::json comptes = {{"comptes", {}}};
  if (AControleur) {
    compte["secret"] = "5345435245542d4a442d3432";
    compte["genre"] = 0;
    compte["resultat"] = 0;
    comptes["refuser"] = false;
  } else {
    compte["secret"] = "A1B2C3D4E5F60718293A4B5C6D7E8F90";
  }
  comptes["comptes"].push_back(compte);
  std::ofstream(ADossier / AComptes) << comptes.dump();
}

// The console's version as the peers take it ("A.B.0.0").
inline std::string VersionPairConsole() {
  const TypeVersion version = CreerInformationApplication()->GetVersion();
  return std::to_string(version.GetNumeroOuZero(0)) + "." + std::to_string(version.GetNumeroOuZero(1)) + ".0.0";
}

// The arguments of the fake controller on APort, written in ADossier: the users base it sends at
// login and its one administrator (EcrireComptesConsole), then AOptions. Its version is the
// console's, its roles those a console accepts.
inline std::vector<std::string> ArgumentsControleurConsole(const DossierTemporaire& ADossier, int APort,
                                                           const std::vector<std::string>& AOptions = {}) {
  EcrireComptesConsole(ADossier, "comptes.json", true);
  std::vector<std::string> arguments{ProgrammeFauxControleur(),
                                     "--port",
                                     std::to_string(APort),
                                     "--version",
                                     VersionPairConsole(),
                                     "--roles-console",
                                     std::to_string(kRolesConsoleVersControleur),
                                     "--comptes",
                                     (ADossier / "comptes.json").string(),
                                     "--base",
                                     (ADossier / "utilisateurs.bin").string()};
  arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
  return arguments;
}

// The arguments of a fake data server on APort as a remote console administers it, written in
// ADossier: its base in "base", the users base it hands the console at login and its one
// administrator (EcrireComptesConsole), then AOptions. Its version is the console's.
inline std::vector<std::string> ArgumentsServeurDonneesConsole(const DossierTemporaire& ADossier, int APort,
                                                               const std::vector<std::string>& AOptions = {}) {
  EcrireComptesConsole(ADossier, "comptes_serveur.json", false);
  std::filesystem::create_directories(ADossier / "base");
  std::vector<std::string> arguments{ProgrammeFauxServeurDonnees(),
                                     "--base",
                                     (ADossier / "base").string(),
                                     "--roles",
                                     "264",
                                     "--administration",
                                     "1",
                                     "--port-socket",
                                     std::to_string(APort),
                                     "--version",
                                     VersionPairConsole(),
                                     "--roles-console",
                                     std::to_string(kRolesConsoleVersServeur),
                                     "--comptes",
                                     (ADossier / "comptes_serveur.json").string(),
                                     "--base-utilisateurs",
                                     (ADossier / "utilisateurs.bin").string()};
  arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
  return arguments;
}

// The controller saved as the connection tab saves it: its address and APort in the console's
// parameter file (under the data root of EnvironnementConsoleEssai).
inline void EcrireParametresControleurConsole(const DossierTemporaire& ADossier, const char* AProgramme, int APort) {
  const std::filesystem::path fichier = ADossier / "donnees/Kerbel/ORVALIS/ADMINSERVEUR" /
                                        (std::filesystem::path(AProgramme).filename().string() + ".xcfg");
  std::filesystem::create_directories(fichier.parent_path());
  std::ofstream(fichier) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.0.1\">"
                            "<PARAMETRESSERVICENT VERSION=\"1\"><ADRESSEIPSERVEUR>127.0.0.1</ADRESSEIPSERVEUR>"
                            "<PORTTCPSERVEUR>"
                         << APort << "</PORTTCPSERVEUR></PARAMETRESSERVICENT></ROOT>";
}

// The console's saved list of remote servers, switched on (the console starts in remote
// administration), in its parameter file under the data root of EnvironnementConsoleEssai: one
// server on 127.0.0.1 for each port given.
inline void EcrireServeursDistantsConsole(const DossierTemporaire& ADossier, const std::vector<int>& APorts) {
  const std::filesystem::path fichier = ADossier / "donnees/Kerbel/ORVALIS/ADMINSERVEUR" /
                                        (std::filesystem::path(ProgrammeConsole()).filename().string() + ".xcfg");
  std::filesystem::create_directories(fichier.parent_path());
  std::ofstream flux(fichier);
  flux << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.0.1\">"
          "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>";
  for (const int port : APorts)
    flux << "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>" << port
         << "</PORTTCP><NOM>Lycée</NOM><DESCRIPTION></DESCRIPTION><FAMILLEADRESSERETENUE>0"
            "</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR>";
  flux << "</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>";
}

// The fake controller of ArgumentsControleurConsole started and listening, and the parameter file
// of AProgramme (the console's by default) naming it; nil when it did not start.
inline std::unique_ptr<ProcessusExterne> DemarrerControleurConsole(const DossierTemporaire& ADossier,
                                                                   const std::vector<std::string>& AOptions = {},
                                                                   const char* AProgramme = ProgrammeConsole()) {
  const int port = PortTcpLibre();
  if (port <= 0) return nullptr;
  auto controleur = std::make_unique<ProcessusExterne>(ArgumentsControleurConsole(ADossier, port, AOptions));
  if (!controleur->Demarre() || controleur->LireLigne(30000) != "pret" || !AttendrePortTcp(port, controleur.get()))
    return nullptr;
  EcrireParametresControleurConsole(ADossier, AProgramme, port);
  return controleur;
}

// The ids of the X windows titled exactly ATitre, as xdotool finds them.
inline std::vector<std::string> FenetresTitrees(const std::string& ATitre) {
  const ResultatExecution r =
      ExecuterAvecEntree({"xdotool", "search", "--onlyvisible", "--name", "^" + ATitre + "$"}, "", 10000);
  std::vector<std::string> ids;
  std::string id;
  for (const char c : r.Sortie) {
    if (c != '\n') {
      id += c;
    } else if (!id.empty()) {
      ids.push_back(id);
      id.clear();
    }
  }
  return ids;
}

// Keys typed (or a pointer moved and clicked) as a user does, into the window that has the focus.
inline void Taper(const std::vector<std::string>& AArguments) {
  std::vector<std::string> commande{"xdotool"};
  commande.insert(commande.end(), AArguments.begin(), AArguments.end());
  EXPECT_EQ(ExecuterAvecEntree(commande, "", 20000).Code, 0) << testing::PrintToString(AArguments);
}

// The administrator's login typed into the prompt AInvite (given the focus), as a user types it:
// the controller's "login ..." lines up to its download of the users base (then its last).
inline std::vector<std::string> SaisirLoginControleur(const std::string& AInvite, ProcessusExterne& AControleur) {
  Taper({"windowfocus", "--sync", AInvite});
  Taper({"type", "--delay", "30", "Jean.Dupont"});
  Taper({"key", "Return"});
  Taper({"type", "--delay", "30", kMotDePasseControleurEssai});
  Taper({"key", "Return"});
  std::vector<std::string> login;
  while (login.empty() || !login.back().starts_with("login RecupererBaseUtilisateurs")) {
    const std::string ligne = AControleur.LireLigne(60000);
    if (ligne.empty()) break;
    if (ligne.starts_with("login ")) login.push_back(ligne);
  }
  return login;
}

// The first window titled ATitre within ADelai ("" past it).
inline std::string AttendreFenetreTitree(const std::string& ATitre, std::chrono::seconds ADelai) {
  const auto debut = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - debut < ADelai) {
    const std::vector<std::string> ids = FenetresTitrees(ATitre);
    if (!ids.empty()) return ids.front();
    usleep(100000);
  }
  return "";
}

// Sends the console a stop order and gives what it wrote from now until it ended (ADejaLu first),
// and its exit status in ACode. A console that did not end (a modal box) is killed: the status
// tells it.
inline std::string ArreterConsole(ProcessusExterne& AConsole, int& ACode, std::string ADejaLu = {}) {
  kill(AConsole.Pid(), SIGTERM);
  for (std::string ligne = AConsole.LireLigne(30000); !ligne.empty(); ligne = AConsole.LireLigne(30000))
    ADejaLu += ligne + "\n";
  kill(AConsole.Pid(), SIGKILL);
  ACode = AConsole.Arreter();
  return ADejaLu;
}

inline bool MemesPixelsEcran(const TBitmap& AUne, const TBitmap& AAutre) {
  if (AUne.Width() != AAutre.Width() || AUne.Height() != AAutre.Height()) return false;
  for (int y = 0; y < AUne.Height(); ++y)
    if (std::memcmp(AUne.ScanLine(y), AAutre.ScanLine(y), static_cast<size_t>(4 * AUne.Width())) != 0) return false;
  return true;
}

// The screen once it no longer changes and AAttendu holds for it, within ADelai; past the delay, the
// last capture (nil without a screen).
inline std::unique_ptr<TBitmap> AttendreEcranStable(const std::function<bool(TBitmap&)>& AAttendu,
                                                    std::chrono::seconds ADelai) {
  std::unique_ptr<TBitmap> precedente;
  const auto debut = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - debut < ADelai) {
    usleep(250000);
    std::unique_ptr<TBitmap> image = CaptureEcranEntier();
    if (!image) return nullptr;
    const bool stable = precedente && MemesPixelsEcran(*image, *precedente) && AAttendu(*image);
    precedente = std::move(image);
    if (stable) break;
  }
  return precedente;
}

}  // namespace orv::test
