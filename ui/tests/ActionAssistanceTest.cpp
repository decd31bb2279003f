/*
 * Checks which addresses a help question agrees to open and what the action constructors leave in
 * their fields. The fixture puts a fake opener first in PATH, so a launch shows up as lines in a
 * journal file instead of a browser window. The journal is never emptied within a test: each later
 * expectation repeats the lines of the earlier launches.
 */
#include "ui/controls/ActionAssistance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/properties/OptionsLibrairies.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A desktop opener first in PATH that records each argument on a line.
class ActionQuestionOuvreur : public testing::Test {
protected:
  void SetUp() override {
    // The script must bear this exact name, be executable and come first in PATH, otherwise an
    // opener installed on the machine could run instead.
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // One bracketed line per argument makes a split visible: an address cut at a blank would give
    // two lines.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \""
                          << (FTemporaire / "journal").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
    // The debug option is global to the program, so its value is kept here for TearDown to put
    // back.
    FDebug = OptionsLibrairies().debug;
  }
  void TearDown() override { OptionsLibrairies().debug = FDebug; }
  std::string Journal() const {
    // The script creates the journal on its first run, so a missing file means that nothing was
    // opened and reads as empty.
    return std::filesystem::exists(FTemporaire / "journal") ? FTemporaire.Lire("journal") : std::string();
  }

  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
  bool FDebug = false;
};

TEST_F(ActionQuestionOuvreur, OpensOnlyHttpsAddressesAsOneArgument) {
  TActionQuestion vide(u"Question", 0x41, lbStdRoundRect, u"");
  EXPECT_EQ(vide.Visibilite(), GVAA_Visible);

  OptionsLibrairies().debug = false;
  for (const char16_t* refusee : {u"file:///etc/passwd", u"http://x", u"", u"https://", u"https:///chemin",
                                  u"x-custom://ouvrir", u"https://x y", u"/usr/bin/xterm"}) {
    TActionQuestion question(u"Question", u"Explication", 0x41, refusee);
    try {
      question.Execute();
      // Reached only if Execute returned without throwing, which counts as a failure for every
      // address in this list.
      ADD_FAILURE() << "opened " << UTF8Encode(refusee);
    } catch (const EAdresseAssistanceRefusee& e) {
      EXPECT_EQ(e.Message(),
                u"Impossible de lancer " + String(refusee) + u" : seules les adresses « https:// » sont ouvertes.");
    }
  }
  EXPECT_EQ(Journal(), "");

  TActionQuestion(u"Q", 0x41, lbStdRoundRect, u"https://x").Execute();
  // The scheme matches in any case, and "&" and "$(id)" must arrive unchanged: a shell reading the
  // address would have interpreted them.
  TActionQuestion(u"Q", 0x41, lbStdRoundRect, u"HTTPS://aide.test/page?a=1&b=$(id)").Execute();
  EXPECT_EQ(Journal(), "[https://x]\n[HTTPS://aide.test/page?a=1&b=$(id)]\n");

  // Debug mode lets plain http to localhost through, while a file address stays refused.
  OptionsLibrairies().debug = true;
  TActionQuestion(u"Q", 0x41, lbStdRoundRect, u"http://localhost:8080/").Execute();
  EXPECT_EQ(Journal(), "[https://x]\n[HTTPS://aide.test/page?a=1&b=$(id)]\n[http://localhost:8080/]\n");
  EXPECT_FALSE(AdresseAssistanceOuvrable(u"file:///etc/passwd"));
}

// The answers, services and footer actions are abstract: their users say what they do.
template <typename TGenre>
class ActionConcrete : public TGenre {
public:
  using TGenre::TGenre;
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_VisibleDisabled; }
  void Execute() override {}
};

TEST(ActionAssistance, ConstructorsAndKinds) {
  ActionConcrete<TActionService> service(u"Service", 0x42, lbNoFrameBottomUp);
  EXPECT_EQ(service.FCaption, u"Service");
  EXPECT_EQ(service.FImgAssistance, 0x42);
  EXPECT_EQ(service.FLookBouton, lbNoFrameBottomUp);
  EXPECT_EQ(service.FControl, nullptr);
  ActionConcrete<TActionFooter> pied(u"Pied", u"Sous-titre", 0x43);
  EXPECT_EQ(pied.FCaptionBis, u"Sous-titre");
  // The footer constructor takes no button look, so this value and the flat kind are its defaults.
  EXPECT_EQ(pied.FLookBouton, lbStdRoundRectAvecLabelDessous);
  EXPECT_EQ(pied.FCtrlFooter, TActionFooter::cfFlat);
}

}  // namespace
}  // namespace orv
