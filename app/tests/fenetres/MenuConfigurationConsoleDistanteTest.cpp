// The configuration menu of the console's own program in remote administration, under a real X
// server, its commands clicked as a user clicks them: the system configuration screen (the console
// runs as an administrator: the screen opens in its own process), and the update settings over the
// fake update service, run as a process of its own on the console's pipes' folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "comm/interlocutor/Connecteurs.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "system/environnement/DossiersApplication.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// Where the menu bar's "Configuration" and its commands stand on the screen (the main window at
// the top left, its menu bar under the screen's first 59 rows).
constexpr const char* kMenuConfiguration[] = {"104", "68"};
constexpr const char* kCommandeParametresWindows[] = {"200", "90"};
constexpr const char* kCommandeMiseAJour[] = {"118", "113"};

// The console in remote administration with no saved server, on the fake update service (which
// answers that the latest version is the console's own), once the service said it is ready for it.
class MenuConfigurationConsoleDistante {
public:
  MenuConfigurationConsoleDistante() {
    const TypeVersion version = CreerInformationApplication()->GetVersion();
    FService = std::make_unique<test::ProcessusExterne>(
        std::vector<std::string>{test::ProgrammeFauxServiceMiseAJour(), "--canal", UTF8Encode(kTubeServiceMiseAJour),
                                 "--dossier", (FEnvironnement.Dossier / "tubes").string(), "--derniere",
                                 UTF8Encode(version.EnChaine())},
        true);
    // The machine's HTTP configuration: two reservations.
    FEnvironnement.Environnement.Definir("ORV_CONFIG_SERVEUR_HTTP", (FEnvironnement.Dossier / "http").string());
    std::filesystem::create_directories(FEnvironnement.Dossier / "http");
    std::ofstream(FEnvironnement.Dossier / "http/serveur-http.json")
        << R"j({"KerbelServeurHttp": 1, "ReservationsUrl": [)j"
           R"j({"Prefixe": "http://+:80/orvalis/", "Sddl": "D:(A;;GX;;;BU)"},)j"
           R"j({"Prefixe": "https://+:443/autre/", "Sddl": "D:(A;;GA;;;BU)(A;;GX;;;BA)"}],)j"
           R"j( "LiaisonsCertificats": []})j";
    test::EcrireServeursDistantsConsole(FEnvironnement.Dossier, {});
    // Its update settings (those of its version): automatic, always the latest version.
    const Ref<IDossierSpecial> dossiers(
        Creer<TDossierSpecial>(true, CreerInformationApplication(), nullptr, CreerSurchargeRepertoiresWindows()).get());
    std::ofstream(
        UTF8Encode(dossiers->GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kDossierCreer) + u"config.xcfg"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"" << UTF8Encode(version.EnChaine())
        << "\"><TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" "
           "HeureMaj=\"0\" MajDemarrage=\"-1\"/></ROOT>";
  }

  // Started, its window shown and the service ready for it.
  bool Demarrer() {
    if (!FService->Demarre() || FService->LireLigne(20000) != "pret") return false;
    FConsole = std::make_unique<test::ProcessusExterne>(std::vector<std::string>{test::ProgrammeConsole()});
    if (!FConsole->Demarre()) return false;
    const String titre =
        Format(u"%s - Administration à distance", {CreerInformationApplication()->LibelleVersion(4, 2)});
    if (test::AttendreFenetreTitree(UTF8Encode(titre), std::chrono::seconds(30)).empty()) return false;
    return !AttendreService("svcmaj PretAServir").empty();
  }

  // The service's line that starts with ADebut, the lines before it dropped ("" past 20 s).
  std::string AttendreService(const std::string& ADebut) {
    for (std::string ligne = FService->LireLigne(20000); !ligne.empty(); ligne = FService->LireLigne(20000))
      if (ligne.starts_with(ADebut)) return ligne;
    return "";
  }

  // The command at that place of the configuration menu clicked, Shift and Ctrl held or not. The
  // command is clicked once the menu shows under it: a loaded machine may take its time to open it,
  // and a click before would fall on the window below. Held, Shift and Ctrl are let go once the
  // window titled ATitre shows: the command has read them by then (it runs once the menu has closed,
  // however long a loaded machine takes).
  static void Cliquer(const char* const (&ACommande)[2], bool AShiftCtrl = false, const std::string& ATitre = "") {
    const int x = std::stoi(ACommande[0]);
    const int y = std::stoi(ACommande[1]);
    const std::unique_ptr<TBitmap> avant = CaptureEcranEntier();
    ASSERT_TRUE(avant);
    test::Taper({"mousemove", "--sync", kMenuConfiguration[0], kMenuConfiguration[1], "click", "1"});
    const auto menuSous = [&](TBitmap& AEcran) {
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
          if (AEcran.Canvas().Pixels(x + dx, y + dy) != avant->Canvas().Pixels(x + dx, y + dy)) return true;
      return false;
    };
    const std::unique_ptr<TBitmap> menu = test::AttendreEcranStable(menuSous, std::chrono::seconds(60));
    ASSERT_TRUE(menu && menuSous(*menu)) << "le menu Configuration ne s'est pas ouvert en 60 s";
    test::Taper({"mousemove", "--sync", ACommande[0], ACommande[1]});
    if (AShiftCtrl) test::Taper({"keydown", "shift+ctrl"});
    test::Taper({"click", "1"});
    if (AShiftCtrl) {
      test::AttendreFenetreTitree(ATitre, std::chrono::seconds(60));
      test::Taper({"keyup", "shift+ctrl"});
    }
  }

  // The screen once settled as the reference AReference shows it, the window titled ATitre shown on
  // it (a window still being drawn on a loaded machine may hold still for a moment); past the delay,
  // the last capture; nil without the window.
  static std::unique_ptr<TBitmap> Ecran(const std::string& ATitre, const char* AReference) {
    if (test::AttendreFenetreTitree(ATitre, std::chrono::seconds(60)).empty()) return nullptr;
    return test::AttendreEcranStable(
        [AReference](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, AReference)); },
        std::chrono::seconds(60));
  }

  // A stop order ends it with 0 and nothing written.
  void Arreter() {
    int code = -1;
    EXPECT_EQ(test::ArreterConsole(*FConsole, code), "");
    EXPECT_EQ(code, 0);
  }

private:
  test::EnvironnementConsoleEssai FEnvironnement;
  std::unique_ptr<test::ProcessusExterne> FService;
  std::unique_ptr<test::ProcessusExterne> FConsole;
};

TEST(MenuConfigurationConsoleDistanteSousXvfb, ItsSystemConfigurationCommandOpensTheReservationsHere) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_TRUE(test::CommandeDisponible("xdotool"));
  MenuConfigurationConsoleDistante console;
  ASSERT_TRUE(console.Demarrer());
  // In remote administration the command offers no page of its own: Shift and Ctrl show them all.
  const std::string titre = "Administration des paramètres Windows";
  MenuConfigurationConsoleDistante::Cliquer(kCommandeParametresWindows, true, titre);
  const std::unique_ptr<TBitmap> ecran = MenuConfigurationConsoleDistante::Ecran(titre, "config-systeme-console");
  ASSERT_TRUE(ecran);
  EXPECT_TRUE(ComparerAvecReference(*ecran, "config-systeme-console"));
  test::Taper({"key", "Escape"});
  console.Arreter();
}

TEST(MenuConfigurationConsoleDistanteSousXvfb, ItsUpdateCommandShowsTheServicesSettingsAndSearches) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_TRUE(test::CommandeDisponible("xdotool"));
  MenuConfigurationConsoleDistante console;
  ASSERT_TRUE(console.Demarrer());
  MenuConfigurationConsoleDistante::Cliquer(kCommandeMiseAJour);
  const std::unique_ptr<TBitmap> ecran = MenuConfigurationConsoleDistante::Ecran("Mise à jour", "mise-a-jour-console");
  ASSERT_TRUE(ecran);
  EXPECT_TRUE(ComparerAvecReference(*ecran, "mise-a-jour-console"));
  // The search asks the service, whose latest version is the running one.
  test::Taper({"mousemove", "--sync", "371", "370", "click", "1"});
  EXPECT_NE(console.AttendreService("svcmaj ChercherDerniereVersion"), "");
  const std::unique_ptr<TBitmap> reponse = test::AttendreEcranStable(
      [](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, "mise-a-jour-derniere-version")); },
      std::chrono::seconds(30));
  ASSERT_TRUE(reponse);
  EXPECT_TRUE(ComparerAvecReference(*reponse, "mise-a-jour-derniere-version"));
  test::Taper({"key", "Return"});
  test::Taper({"key", "Escape"});
  console.Arreter();
}

TEST(MenuConfigurationConsoleDistante, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("MenuConfigurationConsoleDistanteSousXvfb.*", 240000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
