// The configuration role of the console's program, run as its own process: asked to, it is a client
// of the machine's update service while it runs (the fake update service on the test's pipes'
// folder sees it connect and answers its questions), and not otherwise.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "comm/interlocutor/Connecteurs.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {
namespace {

TEST(ApplicationConfigAdminWindows, TheRoleIsAClientOfTheUpdateServiceOnlyWhenTheConsoleAsks) {
  for (const bool signalement : {false, true}) {
    SCOPED_TRACE(signalement);
    test::EnvironnementConsoleEssai environnement;
    test::ProcessusExterne service({test::ProgrammeFauxServiceMiseAJour(), "--canal", UTF8Encode(kTubeServiceMiseAJour),
                                    "--dossier", (environnement.Dossier / "tubes").string()},
                                   true);
    ASSERT_TRUE(service.Demarre());
    ASSERT_EQ(service.LireLigne(20000), "pret");
    // Nothing to show and nothing to do: the role only runs and ends.
    TypeParamConfigAdminWindows param;
    param.Titre = u"Mise à jour";
    param.SignalementSvcMiseAJour = signalement;
    std::string sortie;
    EXPECT_EQ(test::Executer(
                  {test::ProgrammeConsole(), "CONFIG_ADMIN_WINDOWS", UTF8Encode(ParamConfigAdminWindowsEnTexte(param))},
                  &sortie),
              0)
        << sortie;
    const std::string ligne = service.LireLigne(signalement ? 20000 : 2000);
    if (signalement)
      EXPECT_TRUE(ligne.starts_with("svcmaj GetInfoMaj")) << ligne;
    else
      EXPECT_EQ(ligne, "") << "no connection without the console's request";
  }
}

}  // namespace
}  // namespace orv
