// Update mode end to end, in a child process (the application object's services are the
// process's): fake data servers announce their versions over TCP, the fake update service listens
// on the machine's update pipe (the machine's pipes' folder set to one of the test), and the role,
// at a version of the test's choosing, reads its saved servers, decides, and asks for the install.
#include "app/coeur/ApplicationAdminServeurPourMaJ.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comm/channels/PointDAttacheCanaux.h"
#include "foundation/serialisation/DeclarerClassesServices.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Systeme.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

// The role with its saved servers added once the list exists, and the instance folder noted.
class TApplicationMaJEssai : public TApplicationAdminServeurPourMaJ {
public:
  TApplicationMaJEssai(const TypeVersion& AVersion, std::vector<uint16_t> APorts, TBoucleMessages& ABoucle)
      : TApplicationAdminServeurPourMaJ(
            Ref<IInformationApplication>(Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV,
                                                                        GAI_AdminServeurDonnees, AVersion, uint8_t{1},
                                                                        FRANCE, uint8_t{0})
                                             .get()),
            GAI_ServeurDonnees, &ABoucle),
        FPorts(std::move(APorts)) {}
  String DossierInstance;
  String Erreur;

protected:
  void Initialiser() override {
    TApplicationAdminServeurPourMaJ::Initialiser();
    Ref<IDossierSpecial> dossiers;
    GetExtension(dossiers, false);
    DossierInstance = dossiers->GetDossierInstance();
    const Ref<IListeServeursAdministresADistance> liste =
        DictionnaireExtensions().Get<IListeServeursAdministresADistance>();
    for (const uint16_t port : FPorts) {
      TypeServeurAdministreADistance serveur;
      serveur.AdresseServeur = u"127.0.0.1";
      serveur.PortServeur = port;
      liste->AjouterServeur(serveur);
    }
  }
  void AvantBouclePrincipale() override {
    // Under load the fake service may say it is ready after the client's own bounded wait: the
    // test waits longer for it, so that what is checked is the decision, not the machine's speed.
    const Ref<IClientSvcMaj> client = DictionnaireExtensions().Get<IClientSvcMaj>();
    client->Demarrer();
    test::TournerBoucleJusqua(
        Boucle(), [&] { return client->EstConnecte(); }, 30000);
    TApplicationAdminServeurPourMaJ::AvantBouclePrincipale();
  }
  void ErreurInitialisation(StringView, StringView AMessage) override { Erreur = AMessage; }
  void ErreurExecution(StringView, StringView AMessage) override { Erreur = AMessage; }

private:
  std::vector<uint16_t> FPorts;
};

struct CasMaJ {
  const char* Nom;
  std::vector<std::string> Versions;  // one fake data server each
  std::string Derniere;               // what the update service calls the latest version
  bool Traces;
  std::string Installee;  // empty: no install asked
};

void PrintTo(const CasMaJ& ACas, std::ostream* AFlux) { *AFlux << ACas.Nom; }

class AdminServeurPourMaJ : public testing::TestWithParam<CasMaJ> {};

std::string LireTout(const std::filesystem::path& AChemin) {
  std::ifstream flux(AChemin);
  std::stringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

// The role, at version 2026.0.1.0, in update mode; writes its
// instance folder to AFichierInstance.
void Lancer(const CasMaJ& ACas, const std::vector<uint16_t>& APorts, const std::filesystem::path& AFichierInstance,
            test::TRapportEnfant& ARapport) {
  std::vector<String> arguments{CheminExecutable(), u"-maj"};
  if (ACas.Traces) arguments.push_back(u"-traces");
  TLigneDeCommande::DefinirArguments(arguments);
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  TApplicationMaJEssai application({2026, 0, 1, 0}, APorts, boucle);
  // Should the role never decide, the loop ends and the test says so.
  bool bloque = false;
  boucle.AjouterMinuterie(60000, [&] {
    bloque = true;
    boucle.Terminer();
  });
  application.Execute();
  ARapport.Verifier(!bloque, "the role did not end by itself");
  ARapport.Verifier(application.Erreur.empty(), "error: " + UTF8Encode(application.Erreur));
  ARapport.Verifier(application.GetCodeSortie() == 0, "exit code");
  std::ofstream(AFichierInstance) << UTF8Encode(application.DossierInstance);
}

TEST_P(AdminServeurPourMaJ, TheBestNewerVersionOfTheSavedServersIsInstalledThenTheRoleEnds) {
  const CasMaJ& cas = GetParam();
  // The parameters' serialisers and the program's expectations of the update service: a test of an
  // application's end before this one may have finalised their registries.
  DeclarerClassesServices();
  DeclarerInterfacesSvcMaj();
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(dossier.Sous("donnees"))), 0);
  // The machine's pipes in a folder of the test.
  const std::filesystem::path tubes = dossier / "tubes";
  std::filesystem::create_directories(tubes);
  chmod(tubes.c_str(), 0700);
  TCleRegistre reglages;
  ASSERT_EQ(reglages.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(reglages.EcrireValeur(kValeurDossierTubes, TValeurRegistre::Chaine(UTF8ToString(tubes.string()))), 0);

  test::ProcessusExterne service({test::ProgrammeFauxServiceMiseAJour(), "--canal", UTF8Encode(kTubeServiceMiseAJour),
                                  "--dossier", tubes.string(), "--derniere", cas.Derniere},
                                 true);
  ASSERT_TRUE(service.Demarre());
  ASSERT_EQ(service.LireLigne(20000), "pret");

  std::vector<std::unique_ptr<test::ProcessusExterne>> serveurs;
  std::vector<uint16_t> ports;
  for (const std::string& version : cas.Versions) {
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    // Each server its own base: a base is held by one server.
    const std::filesystem::path base = dossier / ("base" + std::to_string(port));
    std::filesystem::create_directories(base);
    serveurs.push_back(std::make_unique<test::ProcessusExterne>(std::vector<std::string>{
        test::ProgrammeFauxServeurDonnees(), "--base", base.string(), "--roles", "256", "--administration", "1",
        "--port-socket", std::to_string(port), "--version", version}));
    ASSERT_TRUE(serveurs.back()->Demarre());
    ASSERT_EQ(serveurs.back()->LireLigne(20000), "pret");
    ASSERT_TRUE(test::AttendrePortTcp(port, serveurs.back().get()));
    ports.push_back(static_cast<uint16_t>(port));
  }

  const std::filesystem::path fichierInstance = dossier / "instance.txt";
  // A fork without a new start: the peers above are the child's too, and the application's
  // services, stopped at its end, stay stopped only in the child.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        test::TRapportEnfant rapport;
        Lancer(cas, ports, fichierInstance, rapport);
        std::fputs(rapport.Fautes.c_str(), stderr);
        std::fflush(stderr);
        _exit(rapport.Fautes.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");

  // The service's calls: the install, after the write check, only when one is expected.
  service.Arreter();
  std::vector<std::string> lignes;
  for (std::string ligne = service.LireLigne(5000); !ligne.empty(); ligne = service.LireLigne(5000))
    lignes.push_back(ligne);
  const auto installation = std::find_if(lignes.begin(), lignes.end(), [](const std::string& ALigne) {
    return ALigne.starts_with("svcmaj InstallerVersion ");
  });
  if (cas.Installee.empty()) {
    EXPECT_EQ(installation, lignes.end());
  } else {
    std::string appels;
    for (const std::string& ligne : lignes) appels += ligne + "\n";
    ASSERT_NE(installation, lignes.end())
        << appels
        << LireTout(std::filesystem::path(LireTout(fichierInstance)) / "Journaux/TracesMaj/MisesAJour.traces");
    EXPECT_EQ(*installation, "svcmaj InstallerVersion " + cas.Installee);
    EXPECT_NE(std::find_if(lignes.begin(), installation,
                           [](const std::string& ALigne) { return ALigne.starts_with("svcmaj DroitDEcrireDans "); }),
              installation);
  }

  const std::filesystem::path traces =
      std::filesystem::path(LireTout(fichierInstance)) / "Journaux/TracesMaj/MisesAJour.traces";
  if (!cas.Traces) {
    EXPECT_FALSE(std::filesystem::exists(traces));
    return;
  }
  const std::string texte = LireTout(traces);
  EXPECT_NE(texte.find("Lancement de la mise à jour de "), std::string::npos) << texte;
  for (size_t i = 0; i < ports.size(); ++i) {
    EXPECT_NE(texte.find("Demarrage connexion sur 127.0.0.1 (port " + std::to_string(ports[i]) + ")"),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find("Réception version " + cas.Versions[i]), std::string::npos) << texte;
  }
  if (!cas.Installee.empty()) EXPECT_NE(texte.find("Meilleure version " + cas.Installee), std::string::npos) << texte;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AdminServeurPourMaJ,
    testing::Values(CasMaJ{"Newer", {"2026.0.2.0", "2026.0.3.0"}, "2026.0.3.0", true, "2026.0.3.0"},
                    CasMaJ{"SpecialIgnored", {"2026.0.3.200", "2026.0.2.0"}, "2026.0.2.0", true, "2026.0.2.0"},
                    CasMaJ{"AllOlder", {"2026.0.1.0", "2026.0.0.5"}, "2026.0.3.0", false, ""},
                    CasMaJ{"NoServer", {}, "2026.0.3.0", true, ""}),
    [](const testing::TestParamInfo<CasMaJ>& AInfo) { return std::string(AInfo.param.Nom); });

}  // namespace
}  // namespace orv
