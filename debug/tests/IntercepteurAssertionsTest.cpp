/*
 * Checks what a failed assertion does once the interceptor is installed: raise the standard error,
 * show a dialog or pass silently, according to the option of the failing thread. Each test of the
 * fixture chooses its options in the shared OptionsLibrairies(), scripts the dialog's answers with
 * BoitesScriptees and compares the boxes recorded. Handler and options belong to the whole
 * process, so TearDown puts both back before the next test. The last test does without the fixture
 * because it must set a handler of its own before the installation.
 */
#include "debug/contrat/IntercepteurAssertions.h"

#include <gtest/gtest.h>

#include <thread>

#include "debug/tests/BoitesScriptees.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Assertion.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// The interceptor in place with the options of each test, everything put back afterwards.
class IntercepteurAssertions : public testing::Test {
protected:
  // Installing for each test also begins a new run, so an assertion silenced in one test does not
  // stay silent in the next.
  void SetUp() override { InstallerIntercepteurAssertions(); }
  void TearDown() override {
    RetirerIntercepteurAssertions();
    OptionsLibrairies().assertions = Defaut().assertions;
  }
  // With one argument, other threads keep the standard failure; the change lasts until TearDown.
  static void Choisir(TypeOptionAssert APrincipal, TypeOptionAssert AAutre = cAssertStd) {
    OptionsLibrairies().assertions.OptionAssertThreadPrincipal = APrincipal;
    OptionsLibrairies().assertions.OptionAssertAutreThread = AAutre;
  }
  static String Place(const TPlaceSource& APlace) {
    return u"IntercepteurAssertionsTest.cpp (ligne " + Format(u"%d", {static_cast<int32_t>(APlace.Ligne)}) + u")";
  }
  // A default-constructed set that no test changes, so the restored options do not depend on what
  // an earlier test left behind.
  static const TypeOptionsLibrairies& Defaut() {
    static const TypeOptionsLibrairies defaut;
    return defaut;
  }
};

TEST_F(IntercepteurAssertions, WithTheDefaultOptionsAFailureRaisesTheStandardErrorAndShowsNothing) {
  BoitesScriptees boites({});
  const auto place = TPlaceSource::Courante();
  try {
    Assert(false, u"compte négatif", place);
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    // The exception quotes the file exactly as the place holds it, while the dialog's text shows
    // the bare file name that Place() builds.
    EXPECT_EQ(e.Message(), u"compte négatif (" + UTF8ToString(place.Fichier) + u", ligne " +
                               Format(u"%d", {static_cast<int32_t>(place.Ligne)}) + u")");
  }
  EXPECT_NO_THROW(Assert(true, u"jamais"));
  EXPECT_TRUE(boites.Vues().empty());
}

TEST_F(IntercepteurAssertions, AnAssertionSilencedForTheRunNeverShowsAgainWhileAnotherStillDoes) {
  Choisir(cAssertDialogue);
  // "Tjs ignorer", confirmed; then the other assertion is continued.
  BoitesScriptees boites({IDCANCEL, IDYES, IDNO});
  // The place is a parameter, so a single Assert stands for two assertions: premiere and seconde
  // differ only by their line, which must be enough to tell them apart.
  const auto echouer = [](const TPlaceSource& APlace) { Assert(false, u"état", APlace); };
  const auto premiere = TPlaceSource::Courante();
  const auto seconde = TPlaceSource::Courante();
  // The first failure uses up IDCANCEL and IDYES; the next two show nothing, which leaves IDNO for
  // seconde. Hence three boxes for four failures.
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(echouer(premiere));
  EXPECT_NO_THROW(echouer(seconde));
  ASSERT_EQ(boites.Titres(),
            (std::vector<String>{u"Assertion non valide : état", u"Confirmation", u"Assertion non valide : état"}));
  EXPECT_EQ(boites.Vues()[0].Texte, Place(premiere) + u"\r\n\r\nétat");
  EXPECT_EQ(boites.Vues()[1].Texte, u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n" +
                                        UTF8ToString(premiere.Fichier) + u"\r\nLigne : " +
                                        Format(u"%d", {static_cast<int32_t>(premiere.Ligne)}) +
                                        u"\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)");
  EXPECT_EQ(boites.Vues()[2].Texte, Place(seconde) + u"\r\n\r\nétat");

  // A new run (installed again) forgets the silenced ones.
  InstallerIntercepteurAssertions();
  BoitesScriptees encore({IDNO});
  echouer(premiere);
  EXPECT_EQ(encore.Vues().size(), 1u);
}

TEST_F(IntercepteurAssertions, TheTitleTellsThePlaceWhenThereIsNoMessage) {
  Choisir(cAssertDialogue);
  struct Cas {
    StringView Message;
    bool TitreEstLaPlace;
    StringView Titre;
    StringView Fin;
  };
  // Blanks alone count as no message. "Echec de l'assertion" becomes the title by itself, without
  // the "Assertion non valide : " prefix.
  const Cas cas[] = {
      {u"", true, u"", u"(Aucun message)"},
      {u"  ", true, u"", u"(Aucun message)"},
      {u"Echec de l'assertion", false, u"Echec de l'assertion", u"Echec de l'assertion"},
  };
  for (const Cas& c : cas) {
    BoitesScriptees boites({IDNO});
    const auto place = TPlaceSource::Courante();
    Assert(false, c.Message, place);
    ASSERT_EQ(boites.Vues().size(), 1u);
    EXPECT_EQ(boites.Vues()[0].Titre, c.TitreEstLaPlace ? u"Assertion non valide : " + Place(place) : String(c.Titre));
    EXPECT_EQ(boites.Vues()[0].Texte, Place(place) + u"\r\n\r\n" + String(c.Fin));
  }
}

TEST_F(IntercepteurAssertions, ABreakWithoutADebuggerChangesNothing) {
  Choisir(cAssertAsmInt3, cAssertAsmInt3);
  BoitesScriptees boites({});
  EXPECT_NO_THROW(Assert(false, u"point d'arrêt"));
  EXPECT_TRUE(boites.Vues().empty());
}

TEST_F(IntercepteurAssertions, AnotherThreadsFailureFollowsItsOwnOptionWithTheDialogOnTheGuiThread) {
  // The two options are opposed on purpose: if the worker followed the main thread's option, it
  // would raise and set leve.
  Choisir(cAssertStd, cAssertDialogue);
  BoitesScriptees boites({IDNO});
  std::atomic<bool> fini{false};
  bool leve = false;
  std::thread autre([&] {
    try {
      Assert(false, u"ailleurs");
    } catch (const EAssertionFailed&) {
      leve = true;
    }
    fini = true;
    // The flag is set before the wake-up, so that the loop finds its condition true when it looks
    // again.
    BouclePrincipale()->Reveiller();
  });
  // The main thread has to run its loop before joining: the worker's dialog is shown here, and an
  // immediate join would leave each thread waiting for the other.
  BouclePrincipale()->ExecuterJusqua([&] { return fini.load(); });
  autre.join();
  EXPECT_FALSE(leve);
  EXPECT_EQ(boites.Titres(), std::vector<String>{u"Assertion non valide : ailleurs"});
  // The main thread keeps the standard failure.
  EXPECT_THROW(Assert(false), EAssertionFailed);
}

void HandlerEssai(StringView, StringView, int32_t, uintptr_t) {}

TEST(IntercepteurAssertionsRetrait, PutsBackTheHandlerItReplacedAndOnlyThat) {
  // The call returns the handler it replaces, kept to be put back at the end.
  const TAssertErrorProc standard = DefinirAssertErrorProc(&HandlerEssai);
  InstallerIntercepteurAssertions();
  EXPECT_NE(AssertErrorProc(), &HandlerEssai);
  InstallerIntercepteurAssertions();  // a second installation keeps the first saved handler
  RetirerIntercepteurAssertions();
  EXPECT_EQ(AssertErrorProc(), &HandlerEssai);
  // A second removal has nothing left to restore and must leave the current handler alone.
  RetirerIntercepteurAssertions();
  EXPECT_EQ(AssertErrorProc(), &HandlerEssai);
  DefinirAssertErrorProc(standard);
  EXPECT_EQ(AssertErrorProc(), &AssertErrorHandlerStandard);
}

}  // namespace
}  // namespace orv
