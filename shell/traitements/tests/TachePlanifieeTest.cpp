/*
 * Tests a scheduled task in its two modes: built with false it arms a timer of its own, with true
 * the idle service checks it. Two clocks are involved: due moments are read from gMaintenantTache,
 * a date counted in days, while timers fire on the test loop's milliseconds. A test that calls
 * Verifier by hand needs only the first; one that waits for the timer has to move both through
 * AvancerTout.
 */
#include "shell/traitements/TachePlanifiee.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Exceptions.h"
#include "shell/traitements/tests/EssaiTraitements.h"

namespace orv {
namespace {

TDateTime gMaintenantTache = 0;
TDateTime HorlogeTache() { return gMaintenantTache; }

constexpr TDateTime kUneHeure = 1.0 / 24;

// Counts its runs and raises when asked; its failures are written down.
class TTacheCompteuse : public TTachePlanifiee {
public:
  explicit TTacheCompteuse(bool AParService) : TTachePlanifiee(AParService, false, dsiIdle, HorlogeTache) {}
  void Executer() override {
    ++Executions;
    if (Leve) throw Exception(u"boum");
  }
  using TTachePlanifiee::Planifier;

  int Executions = 0;
  bool Leve = false;
  int Exceptions = 0;

protected:
  // Receives what Executer raises; counting it here shows that the failure was handled and did not
  // escape Verifier.
  void TraiterException(const Exception&) override { ++Exceptions; }
};

class TachePlanifiee : public test::TBoucleTraitementsEssai {
protected:
  // gtest builds a new fixture for each test, so each starts again at 15:20 whatever the last one
  // did to the date.
  TachePlanifiee() { gMaintenantTache = EncodeDateTime(2026, 3, 12, 15, 20, 0, 0); }
  static TDateTime Aujourdhui(int AHeure, int AMinute) { return EncodeDateTime(2026, 3, 12, AHeure, AMinute, 0, 0); }
  // The loop's clock and the wall clock move together.
  void AvancerTout(uint64_t AMs) {
    // The date moves first, so a timer that fires inside Avancer already reads the new time.
    gMaintenantTache += static_cast<double>(AMs) / MSecsPerDay;
    Avancer(AMs);
  }
};

TEST_F(TachePlanifiee, TheTimerIsArmedForTheNextOccurrencePlusItsMargin) {
  struct Cas {
    TDateTime Debut;
    TDateTime Periode;
    unsigned Intervalle;
  };
  // The margin is 5 percent of the wait: 600 000 ms adds 30 000, and the one-second minimum adds
  // 50. Forty minutes, 2 400 000 ms, would add 120 000 and gets 60 000.
  const Cas cas[] = {
      // 16:00 is 40 minutes away; 5 % of that exceeds the 60 000 ms cap.
      {Aujourdhui(10, 0) - 1, kUneHeure, 2'460'000},
      {Aujourdhui(15, 30), kUneHeure, 600'000 + 30'000},  // in 10 minutes
      {Aujourdhui(15, 20), kUneHeure, 1'000 + 50},        // now: one second
      {Aujourdhui(9, 0), 0, 1'000 + 50},                  // once: one second
  };
  for (const Cas& c : cas) {
    TTacheCompteuse tache(false);
    tache.SetDebut(c.Debut);
    tache.SetPeriode(c.Periode);
    tache.SetActif(true);
    EXPECT_TRUE(tache.TimerActif());
    EXPECT_EQ(tache.IntervalleTimer(), c.Intervalle) << c.Debut;
    tache.SetActif(false);
    EXPECT_FALSE(tache.TimerActif());
  }
}

TEST_F(TachePlanifiee, ATaskOfPeriodZeroRunsAtTheNextCheckAndStops) {
  TTacheCompteuse tache(false);
  tache.SetDebut(Aujourdhui(9, 0));
  tache.SetActif(true);
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 1);
  EXPECT_FALSE(tache.GetActif());
  EXPECT_FALSE(tache.TimerActif());
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 1);
}

TEST_F(TachePlanifiee, AFailingRunKeepsTheScheduleAndMissedOccurrencesAreNotCaughtUp) {
  TTacheCompteuse tache(true);
  tache.Leve = true;
  tache.SetDebut(Aujourdhui(10, 0) - 1);
  tache.SetPeriode(kUneHeure);
  tache.SetActif(true);
  // The start lies in the past, so the first check runs the task at once instead of waiting for
  // 16:00.
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 1);
  EXPECT_EQ(tache.Exceptions, 1);
  EXPECT_NEAR(tache.GetProchaineExecution(), Aujourdhui(16, 0), 1e-9);

  gMaintenantTache = Aujourdhui(15, 59);
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 1);

  // Three days asleep: one run, then the next occurrence to come.
  gMaintenantTache = Aujourdhui(12, 30) + 3;
  // 69 hourly occurrences have come due, from 16:00 on the 12th to 12:00 on the 15th, yet a single
  // run answers them.
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 2);
  EXPECT_NEAR(tache.GetProchaineExecution(), Aujourdhui(13, 0) + 3, 1e-9);
}

TEST_F(TachePlanifiee, ADueMomentReachedWithinTheToleranceIsNotYetDue) {
  TTacheCompteuse tache(true);
  // 0.9e-6 day is about 78 ms past the due moment, still inside the tolerance; 0.2e-6 more makes
  // about 95 ms and the task runs.
  tache.SetDebut(gMaintenantTache - 0.9e-6);
  tache.SetActif(true);
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 0);
  gMaintenantTache += 0.2e-6;
  tache.Verifier();
  EXPECT_EQ(tache.Executions, 1);
}

TEST_F(TachePlanifiee, ItsTimerRunsItAfterTheDueMomentAndArmsItselfAgain) {
  TTacheCompteuse tache(false);
  tache.SetDebut(Aujourdhui(10, 0) - 1);
  tache.SetPeriode(kUneHeure);
  tache.SetActif(true);
  AvancerTout(2'459'999);
  EXPECT_EQ(tache.Executions, 0);
  AvancerTout(1);  // 16:01
  EXPECT_EQ(tache.Executions, 1);
  EXPECT_NEAR(tache.GetProchaineExecution(), Aujourdhui(17, 0), 1e-9);
  // At 16:01 the next run is 59 minutes away; 5 percent would be 177 000 ms, so the 60 000 cap
  // applies again.
  EXPECT_EQ(tache.IntervalleTimer(), 59u * 60'000 + 60'000);
}

TEST_F(TachePlanifiee, TheExecutionSettersChainAsTheyPromise) {
  TTacheCompteuse unique(true);
  unique.SetPeriode(kUneHeure);
  unique.SetExecutionUnique(true);
  EXPECT_EQ(unique.GetPeriode(), 0);
  EXPECT_TRUE(unique.GetActif());

  // At once, in timer mode too: armed for one second from now, then run.
  TTacheCompteuse immediate(false);
  immediate.SetExecutionImmediate(true);
  EXPECT_TRUE(immediate.GetActif());
  EXPECT_TRUE(immediate.GetExecutionUnique());
  EXPECT_EQ(immediate.GetDebut(), gMaintenantTache);
  EXPECT_EQ(immediate.IntervalleTimer(), 1'050u);
  AvancerTout(1'050);
  EXPECT_EQ(immediate.Executions, 1);
  EXPECT_FALSE(immediate.GetActif());
}

TEST_F(TachePlanifiee, InServiceModeTheTriggerChecksItUntilItGoes) {
  auto tache = std::make_unique<TTacheCompteuse>(true);
  tache->SetDebut(Aujourdhui(9, 0));
  tache->SetPeriode(kUneHeure);
  tache->SetActif(true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(tache->Executions, 1);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(tache->Executions, 1);
  tache.reset();
  // A day later the task would be due again, so a registration left behind would make this pass
  // reach a destroyed object.
  gMaintenantTache += 1;
  TServicesApplication::Invoquer(dsiIdle);  // nothing left to check
}

}  // namespace
}  // namespace orv
