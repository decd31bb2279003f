// The main of every GUI test program: fixed surroundings first (before Qt
// reads them), a check of the fonts, then one application and loop for all
// the tests of the program.
#include <gmock/gmock.h>

#include <QApplication>

#include <cstdio>
#include <optional>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {

namespace {

TBoucleMessages* gBoucle = nullptr;
TApplication* gApplication = nullptr;

// The tests that a SessionXvfb runs in a program of its own under the X
// server stay out of the ordinary runs (and out of the test lists).
void ExclureEssaisSousXvfb() {
  if (SessionXvfb::EstSousXvfb()) return;
  std::string filtre = GTEST_FLAG_GET(filter);
  filtre += filtre.find('-') == std::string::npos ? "-" : ":";
  filtre += std::string("*") + SessionXvfb::SuffixeSuites + ".*";
  GTEST_FLAG_SET(filter, filtre);
}

// Each test starts on the real clock, in the application's real state, with
// the cursor nowhere and an empty clipboard, whatever the one before did with
// them (what the clipboard holds shows: an edit's menu offers to paste it).
class FinEssaiTemps : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    RetablirTempsReel();
    RetablirEtatApplication();
    RetablirSouris();
    RemplacerDialogueFichiers(nullptr);
    Clipboard().Clear();
  }
};

}  // namespace

TApplication& ApplicationEssais() { return *gApplication; }

TBoucleMessages& BoucleEssais() { return *gBoucle; }

}  // namespace orv

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_ESSAIS_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_ESSAIS_SOUS_ASAN)
// The D-Bus library that Qt's xcb platform loads keeps a buffer until the
// process ends, by design: not a leak of ours. fontconfig reaches a
// pattern's values through offsets from the pattern, not pointers: the values
// of the match patterns Qt keeps cached to the end (a fallback face for a
// character the font asked for lacks) look lost to the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
  orv::PreparerEnvironnementGraphique();
  if (std::string erreur = orv::VerifierPolicesEpinglees(); !erreur.empty()) {
    std::fprintf(stderr, "Polices des essais graphiques :\n%s", erreur.c_str());
    return 2;
  }
  testing::InitGoogleMock(&argc, argv);
  orv::ExclureEssaisSousXvfb();
  testing::UnitTest::GetInstance()->listeners().Append(new orv::FinEssaiTemps);
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  orv::gBoucle = &boucle;
  orv::gApplication = &application;
  // A caret that blinks on the toolkit's own timer would be in a picture or not as the load of the
  // machine decides: it stays lit.
  QApplication::setCursorFlashTime(0);
  int resultat = RUN_ALL_TESTS();
  orv::gApplication = nullptr;
  orv::gBoucle = nullptr;
  return resultat;
}
