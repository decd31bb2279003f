#include "ui/drawing/Liens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A fake desktop opener first in PATH: it appends its arguments to a log, one
// per line, and fails for the target "introuvable".
class LiensOuvreur : public testing::Test {
protected:
  void SetUp() override {
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // The quoted "$@" keeps a target with spaces on one line of the log. The last command sets the
    // exit status, so "introuvable" is logged and then reported as a failure.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FTemporaire / "journal").string()
                          << "\"\n[ \"$1\" != introuvable ]\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The former PATH stays behind the temporary folder, so other commands are still found; getenv
    // gives null when PATH is not set.
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
  }
  std::string Journal() const { return FTemporaire.Lire("journal"); }

  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(LiensOuvreur, OpensRetriesOrIgnores) {
  struct Cas {
    const char16_t* Texte;
    const char* Journal;
  };
  const Cas cas[] = {
      {u"", ""},
      {u"  \t\r\n ", ""},
      {u"-x", ""},
      {u"  --help", ""},
      {u"https://exemple.fr/a?b=1&c=$(id)", "https://exemple.fr/a?b=1&c=$(id)\n"},
      {u" /tmp/trace du jour.log ", " /tmp/trace du jour.log \n"},
      {u"introuvable", "introuvable\nhttp://introuvable\n"},
  };
  for (const Cas& c : cas) {
    std::filesystem::remove(FTemporaire / "journal");
    OuvrirLien(c.Texte);
    EXPECT_EQ(Journal(), c.Journal) << UTF8Encode(c.Texte);
  }
}

TEST(AdresseLienOuvrable, WebAndMailOnlyABareTextAsAWebAddress) {
  struct Cas {
    const char16_t* Texte;
    const char16_t* Adresse;
  };
  const Cas cas[] = {
      {u"https://exemple.fr/a?b=1", u"https://exemple.fr/a?b=1"},
      {u"  HTTP://exemple.fr ", u"HTTP://exemple.fr"},
      {u"mailto:vie.scolaire@exemple.fr", u"mailto:vie.scolaire@exemple.fr"},
      {u"www.exemple.fr/aide", u"http://www.exemple.fr/aide"},
      {u"-x", u"http://-x"},
      {u"/usr/bin/xterm", u"http:///usr/bin/xterm"},
      {u"file:///usr/bin/xterm", u""},
      {u"javascript:alert(1)", u""},
      {u"JavaScript:alert(1)", u""},
      {u"ms-settings:", u""},
      {u"C:\\Windows\\notepad.exe", u""},
      {u"localhost:8080", u""},
      {u"   ", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(AdresseLienOuvrable(c.Texte), c.Adresse) << UTF8Encode(c.Texte);
}

TEST_F(LiensOuvreur, TheFilteredOpenerOpensOnlyWhatItAccepts) {
  EXPECT_TRUE(OuvrirLienFiltre(u" https://exemple.fr "));
  EXPECT_FALSE(OuvrirLienFiltre(u"file:///etc/passwd"));
  EXPECT_TRUE(OuvrirLienFiltre(u"introuvable")) << "opened once, as a web address";
  EXPECT_EQ(Journal(), "https://exemple.fr\nhttp://introuvable\n");
}

}  // namespace
}  // namespace orv
