// The console's own program shows the users of the controller it logs in to: the fake controller
// sends its users base enciphered under a secret of its own secret service, as a controller does,
// the console reads it through that service and its users tab lists the 100 users.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "platform/rtl/FileStream.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PngImage.h"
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

// The same road offscreen, in a driver of its own that runs the console's object with its windows
// and types, clicks and reads the list as the user would see it.
TEST(ConsoleUtilisateurs, TheSameRoadOffscreenWithSimulatedInput) {
  const test::EnvironnementConsoleEssai environnement;
  const test::DossierTemporaire& dossier = environnement.Dossier;
  const std::unique_ptr<test::ProcessusExterne> controleur =
      test::DemarrerControleurConsole(dossier, {"--base-secret", "1"}, test::ProgrammeRouteFenetres());
  ASSERT_TRUE(controleur);
  const std::string capture = (dossier / "capture.bmp").string();
  test::SurchargeEnvironnement variables;
  variables.Definir("ORV_ROUTE_IDENTIFIANT", "Jean.Dupont");
  variables.Definir("ORV_ROUTE_CAPTURE", capture);
  const test::ResultatExecution route = test::ExecuterAvecEntree(
      {test::ProgrammeRouteFenetres()}, std::string(test::kMotDePasseControleurEssai) + "\n", 120000);
  EXPECT_EQ(route.Code, 0) << route.Sortie << route.Erreur;
  // The rows sorted on their logins, as the real program shows them.
  const size_t debut = route.Sortie.find("Utilisateurs : ");
  ASSERT_NE(debut, std::string::npos) << route.Sortie << route.Erreur;
  EXPECT_EQ(route.Sortie.substr(debut, route.Sortie.find("[", debut) - debut),
            "Utilisateurs : 100\nClaire.Simple\nJean.Dupont\nSPR\n");
  bool telechargee = false;
  for (std::string ligne = controleur->LireLigne(2000); !ligne.empty(); ligne = controleur->LireLigne(500))
    telechargee = telechargee || ligne.starts_with("login RecupererBaseUtilisateurs");
  EXPECT_TRUE(telechargee);
  EXPECT_EQ(controleur->Arreter(), 0);
  EXPECT_EQ((route.Sortie + route.Erreur).find(test::kMotDePasseControleurEssai), std::string::npos);
  TBitmap image;
  TFileStream fichier(UTF8ToString(capture), fmOpenRead);
  image.LoadFromStream(fichier);
  image.SetPixelFormat(pf32bit);
  // The same window as the real program's under the X server: the reference's screen from the
  // window's top (the menu bar's first row) down, pixel for pixel.
  constexpr int kHautFenetreSurEcran = 59;
  TPngImage png;
  TFileStream fichierReference(UTF8ToString((DossierReferences(__FILE__) / "ecran-utilisateurs.png").string()),
                               fmOpenRead);
  png.LoadFromStream(fichierReference);
  TBitmap reference;
  reference.SetPixelFormat(pf32bit);
  reference.SetSize(image.Width(), image.Height());
  reference.Canvas().Draw(0, -kHautFenetreSurEcran, png);
  ASSERT_EQ(image.Width(), 1024);
  ASSERT_EQ(image.Height(), png.Height() - 2 * kHautFenetreSurEcran);
  int differents = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < 4 * image.Width(); ++x)
      if (std::abs(image.ScanLine(y)[x] - reference.ScanLine(y)[x]) > 8) {
        ++differents;
        x += 3 - x % 4;
      }
  EXPECT_EQ(differents, 0);
}

TEST(ConsoleUtilisateurs, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleUtilisateursSousXvfb.*", 240000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
