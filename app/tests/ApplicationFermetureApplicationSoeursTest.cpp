#include "app/coeur/ApplicationFermetureApplicationSoeurs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// Whether a child ended (si_pid set) and how, leaving it to be waited for.
siginfo_t Etat(int APid) {
  siginfo_t etat{};
  waitid(P_PID, id_t(APid), &etat, WEXITED | WNOHANG | WNOWAIT);
  return etat;
}

// Each test runs its own copy of the program file, so that the copies other tests start at the
// same time are never its siblings.
class FermetureApplicationsSoeurs : public testing::Test {
protected:
  FermetureApplicationsSoeurs() : FProgramme((FDossier.Chemin() / "Programme Élève").string()) {
    std::filesystem::copy_file(test::ProgrammeSoeurEssai(), FProgramme);
  }

  int Fermer(bool AChercherSeulement) {
    if (AChercherSeulement) return test::Executer({FProgramme, "FERMETUREAPPSOEURS", "-RechercherUniquement"});
    return test::Executer({FProgramme, "FERMETUREAPPSOEURS"});
  }

  test::DossierExecutionEssai FCanal;
  test::DossierTemporaire FDossier;
  std::string FProgramme;
};

TEST_F(FermetureApplicationsSoeurs, SansCopieLaRechercheRendUn) {
  EXPECT_EQ(Fermer(true), 1);
  EXPECT_EQ(Fermer(false), 1);
}

TEST_F(FermetureApplicationsSoeurs, UneCopieTrouveeContinueEtUneCopieArreteeSeTermine) {
  test::ProcessusExterne copie({FProgramme, "attendre"});
  ASSERT_EQ(copie.LireLigne(30000), "pret");
  // The same program under another path is no sibling.
  const std::string autre = (FDossier.Chemin() / "autre").string();
  std::filesystem::copy_file(FProgramme, autre);
  EXPECT_EQ(test::Executer({autre, "FERMETUREAPPSOEURS", "-RechercherUniquement"}), 1);

  EXPECT_EQ(Fermer(true), 2);
  EXPECT_EQ(Etat(copie.Pid()).si_pid, 0) << "the copy should still run";

  EXPECT_EQ(Fermer(false), 1);
  // Ended by the request itself, before any signal.
  EXPECT_EQ(copie.LireLigne(10000), "arret");
  EXPECT_EQ(copie.Arreter(), 0);
}

using FermetureApplicationsSoeursLente = FermetureApplicationsSoeurs;

TEST_F(FermetureApplicationsSoeursLente, UneCopieQuiIgnoreLaDemandeEstTueeApresDixSecondes) {
  test::ProcessusExterne copie({FProgramme, "ignorer"});
  ASSERT_EQ(copie.LireLigne(30000), "pret");
  EXPECT_EQ(Fermer(false), 1);
  // Already ended by SIGKILL (SIGTERM stayed pending), before this test stops it.
  const siginfo_t fin = Etat(copie.Pid());
  EXPECT_EQ(fin.si_pid, copie.Pid());
  EXPECT_EQ(fin.si_code, CLD_KILLED);
  EXPECT_EQ(fin.si_status, SIGKILL);
}

}  // namespace
}  // namespace orv
