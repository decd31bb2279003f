// The console's own program shows the users of the controller it logs in to: the fake controller
// sends its users base enciphered under a secret of its own secret service, as a controller does,
// the console reads it through that service and its users tab lists the 100 users.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

TEST(ConsoleUtilisateursSousXvfb, ALoginShowsTheControllersUsers) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_TRUE(test::CommandeDisponible("xdotool"));
  const test::EnvironnementConsoleEssai environnement;
  const test::DossierTemporaire& dossier = environnement.Dossier;
  const std::unique_ptr<test::ProcessusExterne> controleur =
      test::DemarrerControleurConsole(dossier, {"--base-secret", "1"});
  ASSERT_TRUE(controleur);

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  const std::string invite = test::AttendreFenetreTitree("Connexion", std::chrono::seconds(60));
  ASSERT_NE(invite, "");
  const std::vector<std::string> login = test::SaisirLoginControleur(invite, *controleur);
  ASSERT_FALSE(login.empty());
  ASSERT_TRUE(login.back().starts_with("login RecupererBaseUtilisateurs")) << testing::PrintToString(login);

  // Logged in with the base read: the plannings tab comes forward.
  const std::unique_ptr<TBitmap> plannings = test::AttendreEcranStable(
      [](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, "console-controleur-plannings")); },
      std::chrono::seconds(30));
  ASSERT_TRUE(plannings);
  EXPECT_TRUE(ComparerAvecReference(*plannings, "console-controleur-plannings"));

  // The users tab, clicked: its list of the 100 users, sorted by login, their names deciphered.
  test::Taper({"mousemove", "--sync", "222", "334", "click", "1"});
  const std::unique_ptr<TBitmap> ecran = test::AttendreEcranStable(
      [](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, "ecran-utilisateurs")); },
      std::chrono::seconds(30));
  ASSERT_TRUE(ecran);
  EXPECT_TRUE(ComparerAvecReference(*ecran, "ecran-utilisateurs"));
  EXPECT_TRUE(test::FenetresTitrees("Information - Administration Serveur Orvalis").empty());

  int code = -1;
  // SIGTERM ends it with 0 and nothing written: the password in no output.
  EXPECT_EQ(test::ArreterConsole(console, code), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(controleur->Arreter(), 0);
  // Nor in any file the console or the controller wrote.
  for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier.Chemin()))
    if (entree.is_regular_file()) {
      std::ifstream fichier(entree.path(), std::ios::binary);
      const std::string contenu((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
      EXPECT_EQ(contenu.find(test::kMotDePasseControleurEssai), std::string::npos) << entree.path();
    }
}

TEST(ConsoleUtilisateurs, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleUtilisateursSousXvfb.*", 240000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
