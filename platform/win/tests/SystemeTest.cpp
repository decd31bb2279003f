/*
 * Checks which folder each standard folder identifier resolves to from HOME and the XDG
 * configuration, and what a group missing from the system yields. The folder test works on an
 * overridden environment and a temporary configuration directory.
 */
#include "platform/win/Systeme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(Systeme, DocumentsFolderFollowsTheXdgUserDirectories) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  environnement.Definir("HOME", "/home/eleve");
  environnement.Definir("XDG_CONFIG_HOME", dossier.Chemin().string());
  // With no user-dirs.dirs present yet, the answer falls back to Documents under HOME.
  EXPECT_EQ(DossierStandard(CSIDL_PERSONAL), u"/home/eleve/Documents");
  std::ofstream(dossier / "user-dirs.dirs") << "# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                              "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";
  EXPECT_EQ(DossierStandard(CSIDL_PERSONAL), u"/home/eleve/Mes documents");
  EXPECT_EQ(DossierStandard(CSIDL_COMMON_APPDATA), u"/var/lib");
  EXPECT_EQ(DossierStandard(26), u"");
}

TEST(Systeme, AnUnknownGroupIsNoError) {
  bool membre = true;
  // membre starts true, so a non-root run proves that the call writes it.
  EXPECT_EQ(EstRootOuMembreDuGroupe("groupe-qui-n-existe-pas", membre), 0);
  EXPECT_EQ(membre, geteuid() == 0);
}

}  // namespace
}  // namespace orv
