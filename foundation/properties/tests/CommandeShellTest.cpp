/*
 * Drives ExecuterCommandeShell through a real process started on a stub opener, then reads back
 * what the stub recorded, so quoting and return values are tested without opening anything. The
 * stub is found only through PATH, so SetUp has to change that variable before a test body runs.
 */
#include "foundation/properties/CommandeShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Puts a fake desktop opener first in PATH: it writes its arguments, one per
// line, to a file, and fails for a target named "absent".
class CommandeShellTest : public testing::Test {
protected:
  void SetUp() override {
    const fs::path script = FDossier / "xdg-open";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (FDossier / "arguments").string()
                          << "\"\n[ \"$1\" != absent ]\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    FEnvironnement.Definir("PATH", FDossier.string() + ":" + (path ? path : ""));
  }
  std::string Arguments() const { return FTemporaire.Lire("arguments"); }

  test::DossierTemporaire FTemporaire;
  // Initialised from FTemporaire, so it must stay declared after it.
  const fs::path FDossier = FTemporaire.Chemin();
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(CommandeShellTest, TheTargetIsOneArgument) {
  EXPECT_TRUE(ExecuterCommandeShell(u"https://exemple.fr/a?b=1&c=$(id);x"));
  EXPECT_EQ(Arguments(), "https://exemple.fr/a?b=1&c=$(id);x\n");
  EXPECT_TRUE(ExecuterCommandeShell(u"/tmp/trace du jour.log", u"open"));
  EXPECT_EQ(Arguments(), "/tmp/trace du jour.log\n");
  // Without the "./" prefix the opener would take a target starting with a dash for an option.
  EXPECT_TRUE(ExecuterCommandeShell(u"--help"));
  EXPECT_EQ(Arguments(), "./--help\n");
}

TEST_F(CommandeShellTest, Failures) {
  EXPECT_FALSE(ExecuterCommandeShell(u"absent"));
  EXPECT_FALSE(ExecuterCommandeShell(u""));
  // The stub accepts this path, so the failure comes from the verb.
  EXPECT_FALSE(ExecuterCommandeShell(u"/tmp/x.pdf", u"print"));
}

}  // namespace
}  // namespace orv
