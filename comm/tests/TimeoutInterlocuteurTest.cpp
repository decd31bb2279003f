/*
 * Tests the time limit on calls waiting for an answer, with a clock that moves only when the test
 * says so. Debuter and TerminerEchange open and close a wait; Passer advances the clock and then
 * runs the idle services, where an expired deadline is noticed. The fake interlocutor records the
 * interruptions, and ends the interrupted exchange only if a test sets SurInterruption.
 */
#include "comm/interlocutor/TimeoutInterlocuteur.h"

#include <gtest/gtest.h>

#include "comm/tests/FauxInterlocuteur.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {
namespace {

using essais::TFauxInterlocuteur;

const String kDepasse = u"La durée d'exécution maximale est dépassée.";

// A time limit driven by a clock of the test, its idle service run as the main loop would.
class TimeoutInterlocuteur : public testing::Test {
protected:
  uint64_t FMaintenant = 1000;
  Ref<TFauxInterlocuteur> FInterlocuteur = Creer<TFauxInterlocuteur>();

  Ref<TTimeoutInterlocuteur> Politique(int32_t ADelai) {
    // The clock reads the fixture's field through this, so a policy must not outlive its test.
    return Creer<TTimeoutInterlocuteur>(ADelai, [this] { return FMaintenant; });
  }
  void Passer(uint64_t AMillisecondes) {
    FMaintenant += AMillisecondes;
    // The idle service runs once, after the whole advance: Passer(5001) makes one check, not one
    // per millisecond.
    TServicesApplication::Invoquer(dsiIdle);
  }
  void Debuter(TTimeoutInterlocuteur& APolitique, int32_t AId) {
    APolitique.DebuterEchange(FInterlocuteur->Moi(), Guid(), Guid(), AId, 0);
  }
};

TEST_F(TimeoutInterlocuteur, AnsweredBeforeTheDeadlineIsNotInterrupted) {
  auto p = Politique(5000);
  EXPECT_FALSE(p->Service()->GetActif());  // registered inactive
  Debuter(*p, 1);
  EXPECT_TRUE(p->Service()->GetActif());
  // The wait began at 1000 and ends at 6000; the clock now reads 5999.
  Passer(4999);
  p->TerminerEchange(FInterlocuteur->Moi(), 1);
  EXPECT_FALSE(p->Service()->GetActif());
  Passer(10000);
  EXPECT_TRUE(FInterlocuteur->Interruptions.empty());
}

TEST_F(TimeoutInterlocuteur, CallsStillWaitingAfterTheFirstDeadlineEndTogether) {
  auto p = Politique(5000);
  // As the interlocutor does, the interrupted call ends its exchange.
  FInterlocuteur->SurInterruption = [&](int32_t AId, const String&) {
    p->TerminerEchange(FInterlocuteur->Moi(), AId);
  };
  Debuter(*p, 1);
  Passer(4000);
  Debuter(*p, 2);  // shares the first deadline
  Passer(1000);
  EXPECT_TRUE(FInterlocuteur->Interruptions.empty());  // exactly at the deadline
  // At 6001 the deadline of 6000 is past and both calls end, although the second, begun at 5000,
  // has waited only 1001 ms.
  Passer(1);
  ASSERT_EQ(FInterlocuteur->Interruptions.size(), 2u);
  EXPECT_EQ(FInterlocuteur->Interruptions[0].IdEchange, 1);
  EXPECT_EQ(FInterlocuteur->Interruptions[1].IdEchange, 2);
  EXPECT_EQ(FInterlocuteur->Interruptions[1].Message, kDepasse);
  EXPECT_EQ(p->NombreEchanges(), 0u);
  EXPECT_FALSE(p->Service()->GetActif());
  // A new wait gets a new deadline.
  Debuter(*p, 3);
  // Call 3 began at 6001, so its limit is 11001 and the clock stops at 11000.
  Passer(4999);
  EXPECT_EQ(FInterlocuteur->Interruptions.size(), 2u);
}

TEST_F(TimeoutInterlocuteur, NoNewWaitDuringAnInterruption) {
  auto p = Politique(5000);
  Debuter(*p, 1);
  Debuter(*p, 2);
  // SurInterruption is not set here, so both interrupted calls stay counted until the test ends
  // them below.
  Passer(5001);
  ASSERT_EQ(FInterlocuteur->Interruptions.size(), 2u);
  try {
    Debuter(*p, 3);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Interruption en cours.");
  }
  Passer(10);  // interrupts only once
  EXPECT_EQ(FInterlocuteur->Interruptions.size(), 2u);
  p->TerminerEchange(FInterlocuteur->Moi(), 1);
  EXPECT_TRUE(p->Service()->GetActif());  // one still waits
  // An unknown id is ignored: call 2 is still counted.
  p->TerminerEchange(FInterlocuteur->Moi(), 99);
  EXPECT_EQ(p->NombreEchanges(), 1u);
  p->TerminerEchange(FInterlocuteur->Moi(), 2);
  EXPECT_FALSE(p->Service()->GetActif());
  // With the last interrupted call ended, new waits are accepted again.
  EXPECT_NO_THROW(Debuter(*p, 3));
}

TEST_F(TimeoutInterlocuteur, InterruptingWithNothingWaitingLeavesLaterCallsWorking) {
  auto p = Politique(5000);
  // With no call to end, the policy must not stay in its interrupting state, or the next Debuter
  // would throw.
  p->Interrompre(u"fenêtre fermée");
  EXPECT_NO_THROW(Debuter(*p, 1));
  EXPECT_TRUE(FInterlocuteur->Interruptions.empty());
}

TEST_F(TimeoutInterlocuteur, ALimitOfZeroNeverInterrupts) {
  auto p = Politique(0);
  Debuter(*p, 1);
  Passer(1'000'000'000);
  EXPECT_TRUE(FInterlocuteur->Interruptions.empty());
  EXPECT_EQ(p->Echeance(), TTimeoutInterlocuteur::kAucuneEcheance);
}

TEST_F(TimeoutInterlocuteur, TheDefaultLimitComesFromTheLibraryOptions) {
  auto p = Creer<TTimeoutInterlocuteur>();
  // Compared with the option itself, so the test holds whatever the default is.
  EXPECT_EQ(p->DelaiAttenteMax(), OptionsLibrairies().Interlocuteur.DelaiAttenteMax);
}

}  // namespace
}  // namespace orv
