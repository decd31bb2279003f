/*
 * Checks the registry of finalisers, static functions that are run in phases at shutdown. Each
 * finaliser writes a letter to a shared journal, so the order of the calls can be read as a
 * string. The early phase runs the early list and then the calling thread's list, the late phase
 * runs those two and then the late list, and the thread phase runs the thread list alone. Within a
 * list the newest registration goes first. The lists are global, so the fixture empties them
 * around each test.
 */
#include "foundation/object/ClasseFinalisable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <type_traits>

#include "foundation/DeclarerClasses.h"
#include "platform/rtl/String.h"

namespace orv {
namespace {

// Finalisers are reached through types and static functions, so no instance is needed and the base
// refuses default construction.
static_assert(!std::is_default_constructible_v<TClasseFinalisable>);

String journal;
int reenregistrements = 0;
bool revenir = true;

// Each letter gives a distinct type, hence a finaliser that can be told apart in the journal.
template <char16_t Lettre>
struct TFinalisable : TClasseFinalisable {
  static void Finaliser() { journal += Lettre; }
};

struct TQuiLeve : TClasseFinalisable {
  static void Finaliser() {
    journal += u'!';
    throw std::runtime_error("finaliseur");
  }
};

// Registers itself again each time it runs.
struct TQuiRevient : TClasseFinalisable {
  static void Finaliser() {
    ++reenregistrements;
    // Goes into the very list that is being run, so the pass finds a new entry each time until
    // revenir is false.
    if (revenir) EnregistrerFinaliseur<TQuiRevient>(cfFinalisationPrecoce);
  }
};

// Lets another singleton be re-created while it is finalised.
struct TQuiRecree : TClasseFinalisable {
  static void Finaliser() {
    journal += u'R';
    EnregistrerFinaliseur<TFinalisable<u'n'>>(cfFinalisationPrecoce);
  }
};

class ClasseFinalisable : public testing::Test {
protected:
  void SetUp() override {
    // The late phase covers the other lists too, which drops registrations left from before; the
    // journal is cleared afterwards because those finalisers may write to it.
    TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
    journal.clear();
  }
  // The classes the test program declared at its start are declared again for the tests that follow.
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
    // Must follow the emptying above, which would otherwise remove the declarations just made.
    DeclarerClassesFondation();
  }
};

TEST_F(ClasseFinalisable, PhasesRunTheirListsNewestFirstInOrder) {
  struct Cas {
    TypeGenreClasseFinalisable phase;
    const char16_t* attendu;
    const char16_t* reste;  // what the late phase runs afterwards
  } cas[] = {
      {cfFinalisationPrecoce, u"bat", u"ml"},
      {cfFinalisationTardive, u"batml", u""},
      {cfFinalisationThread, u"t", u"baml"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    journal.clear();
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'l'>>(cfFinalisationTardive);
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u't'>>(cfFinalisationThread);
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'm'>>(cfFinalisationTardive);
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'b'>>(cfFinalisationPrecoce);
    TClasseFinalisable::FinaliserTout(c.phase);
    // For the early phase, b was registered after a and so runs first, then t from the thread list
    // gives "bat"; m and l wait for the late phase, which gives "ml".
    EXPECT_EQ(journal, c.attendu);
    journal.clear();
    TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
    EXPECT_EQ(journal, c.reste);
  }
}

TEST_F(ClasseFinalisable, EachRegistrationIsOneCallAndAFailingFinaliserStopsNothing) {
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerFinaliseur<TQuiLeve>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // The exception from the middle finaliser is swallowed and the older one still runs. Registering
  // the same type twice gives two calls, not one.
  EXPECT_EQ(journal, u"a!a");
}

TEST_F(ClasseFinalisable, ARecreatedSingletonIsFinalisedInTheSamePass) {
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerFinaliseur<TQuiRecree>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // R registers n while the pass is running; n is then the newest entry, so it runs before the
  // older a.
  EXPECT_EQ(journal, u"Rna");
}

TEST_F(ClasseFinalisable, AListThatKeepsReRegisteringStopsAtTheLimit) {
  reenregistrements = 0;
  revenir = true;
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
  // Registered last, it stays ahead of 'a' each time it comes back, so 'a' cannot run while the
  // loop lasts.
  TClasseFinalisable::EnregistrerFinaliseur<TQuiRevient>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // Stopped at the 101st re-registration: TQuiRevient and 'a' are still listed.
  EXPECT_EQ(reenregistrements, TClasseFinalisable::NombreMaxReenregistrements + 1);
  EXPECT_EQ(journal, u"");
  // The next pass starts a new count.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(reenregistrements, 2 * (TClasseFinalisable::NombreMaxReenregistrements + 1));
  EXPECT_EQ(journal, u"");
  revenir = false;
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // With revenir false the finaliser runs once more without coming back, and the pass at last gets
  // to 'a'.
  EXPECT_EQ(journal, u"a");
}

TEST_F(ClasseFinalisable, ThreadPhaseRunsOnlyTheCallingThreadsList) {
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u't'>>(cfFinalisationThread);
  TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'a'>>(cfFinalisationPrecoce);
  String vuParLeThread;
  std::thread([&] {
    TClasseFinalisable::EnregistrerFinaliseur<TFinalisable<u'w'>>(cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    // The journal has no lock; reading it elsewhere is sound only because join orders the two
    // threads.
    vuParLeThread = journal;
  }).join();
  EXPECT_EQ(vuParLeThread, u"w");
  journal.clear();
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // The early phase runs a, then this thread's own t, which the other thread's pass had left
  // alone.
  EXPECT_EQ(journal, u"at");
}

}  // namespace
}  // namespace orv
