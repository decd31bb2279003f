/*
 * Runs the console's executable with INSTALLATION_ADMINADISTANCE and judges it from outside, by
 * its exit code, its output and the XML parameter file it leaves. The fixture points the common
 * data folder into the test folder, then a test prepares the disk, launches the program and reads
 * the file back with xmllint. The redirection must be written before the first launch, since the
 * child process finds its folder through it.
 */
#include "app/coeur/ApplicationInstallationAdminADistance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The console's executable run in a folder of its own: the machine's hive in the test folder
// points the common data folder at "donnees" in it.
class InstallationAdminADistance : public testing::Test {
protected:
  // FDossier is a member, so it is already built when this body runs and its path can go into the
  // registry. Google Test forbids ASSERT in a constructor, hence EXPECT.
  InstallationAdminADistance() {
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(FDossier.Sous("donnees"))), 0);
  }
  // The application parameter file of the console's executable.
  std::filesystem::path Fichier() const {
    return FDossier / "donnees/Kerbel/ORVALIS/ADMINSERVEUR" /
           (std::filesystem::path(test::ProgrammeConsole()).filename().string() + ".xcfg");
  }
  int Installer(std::string* ASortie = nullptr) {
    return test::Executer({test::ProgrammeConsole(), "INSTALLATION_ADMINADISTANCE"}, ASortie);
  }
  static std::string XPath(const std::filesystem::path& AFichier, const std::string& AExpression) {
    std::string sortie;
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", AExpression, AFichier.string()}, &sortie), 0) << sortie;
    // xmllint ends its result with a newline; one is removed so that callers can compare the exact
    // text.
    if (!sortie.empty() && sortie.back() == '\n') sortie.pop_back();
    return sortie;
  }
  static timespec Modification(const std::filesystem::path& AFichier) {
    struct stat etat {};
    EXPECT_EQ(stat(AFichier.c_str(), &etat), 0);
    return etat.st_mtim;
  }

  test::DossierTemporaire FDossier;
};

TEST_F(InstallationAdminADistance, LeModeDistantEstEnregistreSansRienPerdreEtUneSecondeFoisLeFichierNeChangePas) {
  // What the file held before stays: another section and a saved server.
  std::filesystem::create_directories(Fichier().parent_path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it. ACTIVE starts as false, so a true found later comes from the
  // program.
  std::ofstream(Fichier())
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.0.1\">"
         "<AUTRE>garde</AUTRE><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>false</ACTIVE>"
         "<SERVEURS><SERVEUR><NOMDOMAINE>serveur.lycee.example</NOMDOMAINE><PORTTCP>21300</PORTTCP>"
         "<NOM>Lycée</NOM><DESCRIPTION></DESCRIPTION><FAMILLEADRESSERETENUE>0"
         "</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR></SERVEURS>"
         "</LISTESERVEURSADMINADISTANCE></ROOT>";
  std::string sortie;
  ASSERT_EQ(Installer(&sortie), 0) << sortie;
  EXPECT_EQ(sortie, "");
  EXPECT_EQ(XPath(Fichier(), "string(/ROOT/LISTESERVEURSADMINADISTANCE/ACTIVE)"), "true");
  EXPECT_EQ(XPath(Fichier(), "string(//SERVEUR/NOMDOMAINE)"), "serveur.lycee.example");
  EXPECT_EQ(XPath(Fichier(), "string(/ROOT/AUTRE)"), "garde");

  const timespec avant = Modification(Fichier());
  ASSERT_EQ(Installer(), 0);
  const timespec apres = Modification(Fichier());
  EXPECT_EQ(apres.tv_sec, avant.tv_sec);
  // Nanoseconds count too: a rewrite within the same second, even with identical content, would
  // move the time.
  EXPECT_EQ(apres.tv_nsec, avant.tv_nsec);
}

TEST_F(InstallationAdminADistance, SansFichierIlEstCreeEtUnFichierImpossibleAEcrireFinitAvecUn) {
  ASSERT_EQ(Installer(), 0);
  EXPECT_EQ(XPath(Fichier(), "string(/ROOT/LISTESERVEURSADMINADISTANCE/ACTIVE)"), "true");

  // A file where the folder must go: the switch cannot be saved, and the installer must know.
  std::filesystem::remove_all(FDossier / "donnees");
  std::filesystem::create_directories(FDossier / "donnees");
  // A regular file blocks the path below it whatever the rights of the user running the test; a
  // read-only folder would not stop root.
  std::ofstream(FDossier / "donnees/Kerbel") << "pas un dossier";
  std::string sortie;
  EXPECT_EQ(Installer(&sortie), 1);
  EXPECT_NE(sortie, "");
}

}  // namespace
}  // namespace orv
