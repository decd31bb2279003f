#include "platform/win/Systeme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(Systeme, DocumentsFolderFollowsTheXdgUserDirectories) {
  char modele[] = "/tmp/orv-xdg-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const fs::path dossier = modele;
  const std::string ancienHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/eleve", 1);
  setenv("XDG_CONFIG_HOME", modele, 1);
  EXPECT_EQ(DossierStandard(CSIDL_PERSONAL), u"/home/eleve/Documents");
  std::ofstream(dossier / "user-dirs.dirs") << "# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                              "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";
  EXPECT_EQ(DossierStandard(CSIDL_PERSONAL), u"/home/eleve/Mes documents");
  EXPECT_EQ(DossierStandard(CSIDL_COMMON_APPDATA), u"/var/lib");
  EXPECT_EQ(DossierStandard(26), u"");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", ancienHome.c_str(), 1);
  fs::remove_all(dossier);
}

TEST(Systeme, AnUnknownGroupIsNoError) {
  bool membre = true;
  EXPECT_EQ(EstRootOuMembreDuGroupe("groupe-qui-n-existe-pas", membre), 0);
  EXPECT_EQ(membre, geteuid() == 0);
}

}  // namespace
}  // namespace orv
