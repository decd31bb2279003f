// The start signals end to end: registries without windows (consoles of one machine) and the fake
// data server, each a process of its own, on the pipes of a private folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {
const char* ProgrammeRegistreServeursEssai();
}  // namespace orv::test

namespace orv {
namespace {

constexpr int kDelaiLigneMs = 20000;

class SignalementServeurs : public testing::Test {
protected:
  SignalementServeurs() {
    FDossiers = test::PreparerMachineRegistre(FDossier.Chemin(), FConsole);
    test::EcrireFichier(FDossier / "present", "");
  }

  std::vector<std::string> Registre(const std::string& AVersion) const {
    return {test::ProgrammeRegistreServeursEssai(), "--dossier", FDossier.Chemin().string(), "--version", AVersion};
  }
  // The fake data server of this machine, signalling its start to the consoles of 2026.4.6.
  std::vector<std::string> ServeurSignalant() const {
    return {test::ProgrammeFauxServeurDonnees(),
            "--base",
            (FDossier / "serveur").string(),
            "--canal",
            "\\\\.\\pipe\\Kerbel\\Essai\\ServeurSignalant",
            "--dossier",
            (FDossier / "tubes").string(),
            "--signaler",
            UTF8Encode(NomBaseTubesSignalement(*FConsole))};
  }
  void EcrireListeMachine(const std::string& AServeurs) {
    const TPersistanceInfosServeursAdministres liste(FConsole, *FDossiers, FConsole->GetCodeGenre());
    test::EcrireFichier(UTF8Encode(liste.GetNomFichier()), test::ListeServeursEssai(AServeurs));
  }
  std::string Present() const { return (FDossier / "present").string(); }

  test::DossierTemporaire FDossier;
  Ref<IInformationApplication> FConsole{Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0})};
  Ref<IDossierSpecial> FDossiers;
};

TEST_F(SignalementServeurs, ThePipeBaseNameIsTheConsolesProductKindCountryAndVersion) {
  EXPECT_EQ(NomBaseTubesSignalement(*FConsole), u"\\\\.\\pipe\\Kerbel\\ORVALIS\\ADMINSERVEUR\\FR\\2026.4.6");
}

// The first console owns the pipes, the second is its client; both reload on a signal; once the
// first is killed the second owns the pipes and hears the next signal; a console of another
// version, on other pipes, hears nothing.
TEST_F(SignalementServeurs, OneConsoleOwnsThePipesTheOthersHearItsSignalsAndTakeOverWhenItDies) {
  EcrireListeMachine("");
  test::ProcessusExterne premier(Registre("2026.4.6.0"));
  ASSERT_EQ(premier.LireLigne(kDelaiLigneMs), "pret");
  ASSERT_EQ(premier.LireLigne(kDelaiLigneMs), "proprietaire");
  test::ProcessusExterne second(Registre("2026.4.6.0"));
  ASSERT_EQ(second.LireLigne(kDelaiLigneMs), "pret");
  ASSERT_EQ(second.LireLigne(kDelaiLigneMs), "client");
  test::ProcessusExterne autreVersion(Registre("2026.5.0.0"));
  ASSERT_EQ(autreVersion.LireLigne(kDelaiLigneMs), "pret");
  ASSERT_EQ(autreVersion.LireLigne(kDelaiLigneMs), "proprietaire");

  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0"));
  {
    test::ProcessusExterne serveur(ServeurSignalant());
    ASSERT_EQ(serveur.LireLigne(kDelaiLigneMs), "pret");
    ASSERT_EQ(serveur.LireLigne(kDelaiLigneMs), "signale");
    EXPECT_EQ(premier.LireLigne(kDelaiLigneMs), "+SERVICEA");
    EXPECT_EQ(second.LireLigne(kDelaiLigneMs), "+SERVICEA");
  }

  ASSERT_EQ(kill(premier.Pid(), SIGKILL), 0);
  EXPECT_EQ(second.LireLigne(kDelaiLigneMs), "proprietaire");

  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0") +
                     test::ServeurListeEssai("SERVICEB", Present(), "2026.4.6.0"));
  {
    test::ProcessusExterne serveur(ServeurSignalant());
    ASSERT_EQ(serveur.LireLigne(kDelaiLigneMs), "pret");
    ASSERT_EQ(serveur.LireLigne(kDelaiLigneMs), "signale");
    EXPECT_EQ(second.LireLigne(kDelaiLigneMs), "+SERVICEB");
  }
  // The console of the other version: no line came for either signal (the second console heard
  // the last one, so it was sent).
  EXPECT_EQ(autreVersion.LireLigne(200), "");
}

// With no console, the server's signal finds no one; the next console finds the server at start.
TEST_F(SignalementServeurs, WithoutConsoleTheSignalFindsNoOneAndTheNextConsoleReadsTheList) {
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0"));
  {
    test::ProcessusExterne serveur(ServeurSignalant());
    ASSERT_EQ(serveur.LireLigne(kDelaiLigneMs), "pret");
    EXPECT_TRUE(serveur.LireLigne(kDelaiLigneMs).starts_with("signal impossible"));
  }
  test::ProcessusExterne console(Registre("2026.4.6.0"));
  // Read at start, silently (no addition told).
  ASSERT_EQ(console.LireLigne(kDelaiLigneMs), "=SERVICEA");
  ASSERT_EQ(console.LireLigne(kDelaiLigneMs), "pret");
  EXPECT_EQ(console.LireLigne(kDelaiLigneMs), "proprietaire");
}

// A process that serves "Declaration" but not "Diffusion" keeps the console from both roles: it
// alternates, one attempt per idle turn, and owns the pipes as soon as that process is gone.
TEST_F(SignalementServeurs, TheRolesAlternateUntilTheConsoleOwnsThePipes) {
  EcrireListeMachine("");
  auto arguments = ServeurSignalant();
  arguments.resize(3);
  arguments.insert(arguments.end(), {"--canal", UTF8Encode(NomBaseTubesSignalement(*FConsole)) + "\\Declaration",
                                     "--dossier", (FDossier / "tubes").string()});
  auto occupant = std::make_unique<test::ProcessusExterne>(arguments);
  ASSERT_EQ(occupant->LireLigne(kDelaiLigneMs), "pret");
  test::ProcessusExterne console(Registre("2026.4.6.0"));
  ASSERT_EQ(console.LireLigne(kDelaiLigneMs), "pret");
  // Neither role while the pipe is taken.
  EXPECT_EQ(console.LireLigne(300), "");
  occupant.reset();
  EXPECT_EQ(console.LireLigne(kDelaiLigneMs), "proprietaire");
}

}  // namespace
}  // namespace orv
