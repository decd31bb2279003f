/*
 * Runs the blocking wait with real threads and with a replaceable tick source. Attendre asks its
 * condition, sleeps while the answer is false, and asks again after Reveiller or at the end of the
 * period; a period of 0 sets no time limit. Conditions are built from lambdas, so a test can look
 * at the handle from inside the wait, where the current period and sleep length can be read. Two
 * subclasses of the handle replace its stop state or record the periods it receives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {
namespace {

// A condition whose answer is a function of (stop, processing allowed).
class Condition : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(Condition, TObjetInterfacable, IConditionFinDAttente)
public:
  // The lambda is kept for the life of the condition, and the true passed to the base makes the
  // object free itself through its references.
  explicit Condition(std::function<bool(bool, bool)> AF) : TObjetInterfacable(true), F(std::move(AF)) {}
  bool EstAtteinte(bool AArret, bool ATraitement) override { return F(AArret, ATraitement); }
  std::function<bool(bool, bool)> F;
};

// The lambdas given here capture test locals by reference, which holds because Attendre returns or
// throws before those locals go out of scope.
Ref<IConditionFinDAttente> Quand(std::function<bool(bool, bool)> AF) { return Creer<Condition>(std::move(AF)); }

TEST(AttenteBloquante, WakeUpFromAnotherThreadEndsAnEndlessSleepAtOnce) {
  Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
  std::atomic<bool> pret{false};
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The flag must be set before the wake-up: a condition asked again too early would read false
    // and go back to a sleep that nothing else ends.
    pret = true;
    attente->Reveiller();
  });
  auto debut = std::chrono::steady_clock::now();
  attente->Attendre(Quand([&](bool, bool) { return pret.load(); }), 0);  // no period: only the wake-up
  // Far above the 20 ms delay, so a slow machine passes while a wake-up that comes late still
  // fails.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));
  autre.join();
  EXPECT_FALSE(attente->EstEnAttente());
}

TEST(AttenteBloquante, WakeUpGivenBeforeTheWaitIsKeptForItsFirstSleep) {
  Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
  attente->Reveiller();
  int questions = 0;
  attente->Attendre(Quand([&](bool AArret, bool ATraitement) {
                      EXPECT_FALSE(AArret);
                      EXPECT_TRUE(ATraitement);
                      // The first answer is false, so the wait has to sleep once; the wake-up kept
                      // from before ends that sleep and the second question ends the wait. If it
                      // were lost, a period of 0 would leave the test blocked.
                      return ++questions == 2;
                    }),
                    0);
  EXPECT_EQ(questions, 2);
}

TEST(AttenteBloquante, NestedWaitsKeepTheShortestPeriodAndRestoreTheOuterOne) {
  Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
  std::vector<int64_t> vus;
  // Starts a wait from inside the outer condition on the same handle, and notes the period in
  // force while both are active.
  auto interieure = [&](int64_t APeriode) {
    attente->Attendre(Quand([&](bool, bool) {
                        vus.push_back(attente->DelaiMaxAvantVerif());
                        return true;
                      }),
                      APeriode);
  };
  attente->Attendre(Quand([&](bool, bool) {
                      vus.push_back(attente->DelaiMaxAvantVerif());
                      EXPECT_TRUE(attente->EstEnAttente());
                      interieure(1000);
                      interieure(9000);  // longer than the outer one: not taken
                      interieure(0);
                      vus.push_back(attente->DelaiMaxAvantVerif());
                      return true;
                    }),
                    5000);
  // In order: the outer 5000, then 1000 because it is shorter, then 5000 for both 9000 and 0,
  // since 0 means no period and not the shortest one, and last 5000 again once the inner waits
  // have ended.
  EXPECT_EQ(vus, (std::vector<int64_t>{5000, 1000, 5000, 5000, 5000}));
  EXPECT_EQ(attente->DelaiMaxAvantVerif(), 0);

  // An exception leaving the wait restores the period and the count as well.
  EXPECT_THROW(attente->Attendre(Quand([](bool, bool) -> bool { throw EAbort(u""); }), 300), EAbort);
  EXPECT_EQ(attente->DelaiMaxAvantVerif(), 0);
  EXPECT_FALSE(attente->EstEnAttente());
}

TEST(AttenteBloquante, LongInactivityRequestsBoundTheSleepToSixtySeconds) {
  struct Cas {
    int64_t periode;
    int activations;
    int64_t attendu;
  } cas[] = {{0, 0, 0}, {0, 1, 60000}, {5000, 1, 5000}, {90000, 1, 60000}, {90000, 0, 90000}, {0, 2, 60000}};
  for (const auto& c : cas) {
    Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
    for (int i = 0; i < c.activations; ++i) attente->ActiverReveilSurInactiviteLongue();
    // This extra pair must cancel out. With one earlier activation the request stays in force
    // after the release, which shows that requests are counted and not held as a single flag.
    attente->ActiverReveilSurInactiviteLongue();
    attente->DesactiverReveilSurInactiviteLongue();
    int64_t duree = -1;
    attente->Attendre(Quand([&](bool, bool) {
                        duree = attente->DureeSommeil();
                        return true;
                      }),
                      c.periode);
    // With a request in force the sleep is the smaller of the period and 60000, and a period of 0
    // counts as unlimited: 5000 stays 5000, 90000 becomes 60000. Without one, 90000 is kept.
    EXPECT_EQ(duree, c.attendu) << c.periode << " / " << c.activations;
  }
}

// A handle that reports the application stop, as the GUI's does.
class AttenteArretee : public TAttenteBloquante {
protected:
  // Sets both results without consulting the base, so the stop is reported from the first query
  // on.
  void EtatAttente(bool& AAttente, bool& AArret) override {
    AAttente = true;
    AArret = true;
  }
};

TEST(AttenteBloquante, StopEndsTheWaitOfAConditionThatAcceptsIt) {
  Ref<TAttenteBloquante> attente = Creer<AttenteArretee>();
  std::vector<bool> arrets;
  attente->Attendre(Quand([&](bool AArret, bool) {
                      arrets.push_back(AArret);
                      return AArret;
                    }),
                    0);
  // The first question is still asked with AArret false although the handle already reports the
  // stop; the second passes it on, and the condition accepts it.
  EXPECT_EQ(arrets, (std::vector<bool>{false, true}));
}

// Needs static storage so that the captureless lambda given as tick source can read it.
std::atomic<uint64_t> gTick{1000};

TEST(ConditionAttenteDelai, ReachedOnceTheDelayHasPassedOrOnStopAndStaysReached) {
  DefinirSourceTickCount([] { return gTick.load(); });
  gTick = 1000;
  Ref<IConditionFinDAttente> c = Creer<TConditionAttenteDelai>(true, 100);
  gTick = 1100;
  // Exactly 100 ticks have passed since creation at 1000, which is not enough: the delay must be
  // exceeded, as it is at 1101.
  EXPECT_FALSE(c->EstAtteinte(false, true));
  gTick = 1101;
  EXPECT_TRUE(c->EstAtteinte(false, true));
  gTick = 1000;
  // The clock is back at the start, yet the answer stays true because the condition remembers
  // having been reached.
  EXPECT_TRUE(c->EstAtteinte(false, true));

  Ref<IConditionFinDAttente> arret = Creer<TConditionAttenteDelai>(true, 100000);
  EXPECT_TRUE(arret->EstAtteinte(true, false));
  // A stop is remembered in the same way: the delay of 100000 has not run out and AArret is false
  // again.
  EXPECT_TRUE(arret->EstAtteinte(false, false));
  // The tick source is shared by the program, so the fake one must not stay in place for later
  // tests that wait in real time.
  DefinirSourceTickCount(nullptr);
}

// Records what AttendreDelai asks of the handle.
class AttenteEnregistreuse : public TAttenteBloquante {
public:
  std::vector<int64_t> Periodes;
  // Notes the period, then really waits, so the elapsed time can be checked too.
  void Attendre(const Ref<IConditionFinDAttente>& AC, int64_t APeriode) override {
    Periodes.push_back(APeriode);
    TAttenteBloquante::Attendre(AC, APeriode);
  }
};

TEST(AttendreDelai, NothingForZeroElseTheDelayAsPeriodUnlessOneIsGiven) {
  Ref<AttenteEnregistreuse> attente = Creer<AttenteEnregistreuse>();
  AttendreDelai(attente, 0);
  auto debut = std::chrono::steady_clock::now();
  AttendreDelai(attente, 30);
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(30));
  AttendreDelai(attente, 5, 2);
  // The delay of 0 left no entry because Attendre was not called; 30 served as its own period, and
  // the explicit 2 replaced 5.
  EXPECT_EQ(attente->Periodes, (std::vector<int64_t>{30, 2}));
}

}  // namespace
}  // namespace orv
