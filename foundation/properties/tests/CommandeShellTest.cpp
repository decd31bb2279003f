#include "foundation/properties/CommandeShell.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Puts a fake desktop opener first in PATH: it writes its arguments, one per
// line, to a file, and fails for a target named "absent".
class CommandeShellTest : public testing::Test {
protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("commande-shell-" + std::to_string(getpid()));
    fs::create_directories(FDossier);
    const fs::path script = FDossier / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (FDossier / "arguments").string()
                          << "\"\n[ \"$1\" != absent ]\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    FAncienPath = path ? path : "";
    setenv("PATH", (FDossier.string() + ":" + FAncienPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", FAncienPath.c_str(), 1);
    fs::remove_all(FDossier);
  }
  std::string Arguments() const {
    std::ifstream f(FDossier / "arguments");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  fs::path FDossier;
  std::string FAncienPath;
};

TEST_F(CommandeShellTest, TheTargetIsOneArgument) {
  EXPECT_TRUE(ExecuterCommandeShell(u"https://exemple.fr/a?b=1&c=$(id);x"));
  EXPECT_EQ(Arguments(), "https://exemple.fr/a?b=1&c=$(id);x\n");
  EXPECT_TRUE(ExecuterCommandeShell(u"/tmp/trace du jour.log", u"open"));
  EXPECT_EQ(Arguments(), "/tmp/trace du jour.log\n");
  EXPECT_TRUE(ExecuterCommandeShell(u"--help"));
  EXPECT_EQ(Arguments(), "./--help\n");
}

TEST_F(CommandeShellTest, Failures) {
  EXPECT_FALSE(ExecuterCommandeShell(u"absent"));
  EXPECT_FALSE(ExecuterCommandeShell(u""));
  EXPECT_FALSE(ExecuterCommandeShell(u"/tmp/x.pdf", u"print"));
}

}  // namespace
}  // namespace orv
