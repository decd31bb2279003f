#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/BoucleMessages.h"

namespace orv {
namespace {

// Manual clock shared by the tests that drive time themselves.
std::atomic<uint64_t> gMaintenant{1000};
uint64_t HorlogeManuelle() { return gMaintenant.load(); }

// Pilot that records the waits the loop asks for instead of blocking.
struct PiloteEnregistreur : IPiloteBoucle {
  std::vector<int> Attentes;
  void Attendre(int ADelaiMs) override { Attentes.push_back(ADelaiMs); }
};

TEST(BoucleMessages, TasksPostedFromFourThreadsRunOnceEachInPerThreadOrder) {
  TBoucleMessages boucle;
  constexpr int NbThreads = 4, NbParThread = 2500;
  std::vector<std::vector<int>> vus(NbThreads);
  int total = 0;
  std::vector<std::thread> producteurs;
  for (int t = 0; t < NbThreads; ++t)
    producteurs.emplace_back([&, t] {
      for (int i = 0; i < NbParThread; ++i)
        boucle.Poster([&, t, i] {
          vus[t].push_back(i);
          ++total;
        });
    });
  EXPECT_TRUE(boucle.ExecuterJusqua([&] { return total == NbThreads * NbParThread; }));
  for (auto& p : producteurs) p.join();
  boucle.TraiterPret();
  for (int t = 0; t < NbThreads; ++t) {
    ASSERT_EQ(vus[t].size(), size_t(NbParThread));
    for (int i = 0; i < NbParThread; ++i) ASSERT_EQ(vus[t][i], i) << "thread " << t;
  }
}

TEST(BoucleMessages, TimerFiresWhileTheLoopIsIdleWithoutSpinning) {
  TBoucleMessages boucle;
  int inactivites = 0;
  boucle.DefinirInactivite([&] {
    ++inactivites;
    return true;
  });
  bool declenchee = false;
  auto debut = std::chrono::steady_clock::now();
  boucle.AjouterMinuterie(50, [&] { declenchee = true; });
  EXPECT_TRUE(boucle.ExecuterJusqua([&] { return declenchee; }));
  auto ecoule = std::chrono::steady_clock::now() - debut;
  EXPECT_GE(ecoule, std::chrono::milliseconds(49));
  EXPECT_LT(ecoule, std::chrono::milliseconds(1000));
  EXPECT_LE(inactivites, 3);  // it slept until the due time instead of turning
}

TEST(BoucleMessages, BlockingWaitEndsAtTheNextDueTimeAfterIdleWork) {
  gMaintenant = 1000;
  TBoucleMessages boucle(&HorlogeManuelle);
  PiloteEnregistreur pilote;
  boucle.DefinirPilote(&pilote);

  boucle.ExecuterUnTour();  // no timer: no limit
  boucle.AjouterMinuterie(50, [] {});
  boucle.ExecuterUnTour();
  // Idle work takes 20 ms: the wait is what remains, not the full 50 ms.
  boucle.DefinirInactivite([] {
    gMaintenant += 20;
    return true;
  });
  boucle.ExecuterUnTour();
  boucle.ExecuterUnTour();
  boucle.ExecuterUnTour();  // idle work ran past the due time: no wait at all
  boucle.DefinirInactivite(nullptr);
  bool declenchee = false;
  boucle.AjouterMinuterie(0, [&] { declenchee = true; });
  boucle.ExecuterUnTour();  // both timers fire; nothing waits this turn
  EXPECT_TRUE(declenchee);
  boucle.ExecuterUnTour();
  EXPECT_EQ(pilote.Attentes, (std::vector<int>{-1, 50, 30, 10, 0, -1}));
}

TEST(BoucleMessages, IdleHookThatIsNotDoneKeepsTheLoopFromBlocking) {
  TBoucleMessages boucle;
  PiloteEnregistreur pilote;
  boucle.DefinirPilote(&pilote);
  int restants = 3;
  boucle.DefinirInactivite([&] { return --restants <= 0; });
  boucle.ExecuterUnTour();
  boucle.ExecuterUnTour();
  EXPECT_TRUE(pilote.Attentes.empty());
  boucle.ExecuterUnTour();
  EXPECT_EQ(pilote.Attentes.size(), 1u);
}

TEST(BoucleMessages, TimersFireInDueOrderPeriodicOnesWithoutCatchingUp) {
  gMaintenant = 1000;
  TBoucleMessages boucle(&HorlogeManuelle);
  std::vector<int> ordre;
  auto periodique = boucle.AjouterMinuterie(
      100, [&] { ordre.push_back(0); }, true);
  boucle.AjouterMinuterie(30, [&] { ordre.push_back(1); });
  auto b = boucle.AjouterMinuterie(30, [&] { ordre.push_back(2); });
  TBoucleMessages::IdMinuterie c = 0;
  boucle.AjouterMinuterie(10, [&] { boucle.SupprimerMinuterie(c); });
  c = boucle.AjouterMinuterie(20, [&] { ordre.push_back(3); });

  EXPECT_EQ(boucle.DelaiProchaineEcheance(), 10u);
  gMaintenant = 1030;
  boucle.TraiterPret();
  EXPECT_EQ(ordre, (std::vector<int>{1, 2}));  // equal due times: creation order; 3 removed
  EXPECT_FALSE(boucle.SupprimerMinuterie(b));

  gMaintenant = 1450;  // four periods late: fires once, next one from now
  boucle.TraiterPret();
  boucle.TraiterPret();
  EXPECT_EQ(ordre, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(boucle.DelaiProchaineEcheance(), 100u);
  EXPECT_TRUE(boucle.SupprimerMinuterie(periodique));
  EXPECT_EQ(boucle.DelaiProchaineEcheance(), std::nullopt);
}

TEST(BoucleMessages, NestedLoopRunsLaterTasksInOrderThenTheOuterLoopGoesOn) {
  TBoucleMessages boucle;
  std::vector<char> trace;
  bool fermee = false;
  boucle.Poster([&] {
    trace.push_back('A');
    EXPECT_TRUE(boucle.ExecuterJusqua([&] { return fermee; }));
    trace.push_back('a');
  });
  boucle.Poster([&] { trace.push_back('B'); });
  boucle.Poster([&] {
    trace.push_back('C');
    fermee = true;
  });
  boucle.Poster([&] { trace.push_back('D'); });
  boucle.ExecuterJusqua([&] { return trace.size() == 5; });
  EXPECT_EQ(std::string(trace.begin(), trace.end()), "ABCaD");
}

TEST(BoucleMessages, TerminerEndsTheLoopAndEveryNestedLoop) {
  TBoucleMessages boucle;
  bool resultatImbrique = true;
  boucle.Poster([&] { resultatImbrique = boucle.ExecuterJusqua([] { return false; }); });
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    boucle.Terminer();
  });
  boucle.Executer();
  autre.join();
  EXPECT_FALSE(resultatImbrique);
  EXPECT_TRUE(boucle.EstTermine());
}

TEST(BoucleMessages, WatchedDescriptorIsReportedUntilItsWatchEnds) {
  TBoucleMessages boucle;
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  std::string recu;
  boucle.Surveiller(tube[0], EvtLecture, [&](uint32_t AEvts) {
    EXPECT_TRUE(AEvts & EvtLecture);
    char c;
    if (read(tube[0], &c, 1) == 1) recu += c;
    if (recu == "ok") boucle.CesserSurveillance(tube[0]);
  });
  std::thread ecrivain([&] {
    EXPECT_EQ(write(tube[1], "o", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(write(tube[1], "k!", 2), 2);
  });
  boucle.ExecuterJusqua([&] { return recu == "ok"; });
  ecrivain.join();
  EXPECT_FALSE(boucle.TraiterPret());  // "!" waits unread: nobody watches any more
  EXPECT_EQ(recu, "ok");
  close(tube[0]);
  close(tube[1]);
}

TEST(BoucleMessages, WakeUpFromAnotherThreadMakesTheLoopTurnAgain) {
  TBoucleMessages boucle;
  std::atomic<bool> pret{false};
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pret = true;
    boucle.Reveiller();
  });
  // Nothing is posted: only the wake-up ends the blocking wait.
  EXPECT_TRUE(boucle.ExecuterJusqua([&] { return pret.load(); }));
  autre.join();
}

// A wake-up that comes while the loop works, as it goes to its wait or while it waits always ends
// that wait: the other thread asks for the next round only once the loop has seen the last one, so
// every round crosses the loop's wait at another point. A lost wake-up leaves the loop blocked until
// the 30 s guard timer.
TEST(BoucleMessages, WakeUpsRacingTheWaitAreNeverLost) {
  constexpr int kTours = 20000;
  TBoucleMessages boucle;
  std::atomic<int> demande{0};
  std::atomic<int> vu{0};
  bool expire = false;
  boucle.AjouterMinuterie(30000, [&] { expire = true; });
  std::thread autre([&] {
    for (int i = 1; i <= kTours; ++i) {
      while (vu.load() < i - 1) std::this_thread::yield();
      demande.store(i);
      boucle.Reveiller();
    }
  });
  for (int i = 1; i <= kTours && !expire; ++i) {
    boucle.ExecuterJusqua([&] { return demande.load() == i || expire; });
    vu.store(i);
  }
  vu.store(kTours);
  autre.join();
  EXPECT_FALSE(expire);
}

// A nested wait first spins for a wake-up, then blocks; while most spins come to nothing it blocks at
// once. Each round's wake-up (a posted task, or a bare wake-up after a flag) comes after
// a delay that puts it at once, early in the spin or about its end (every other round, a spread of
// delays across it), and now and then a run of long delays stops the spinning for a while. A lost
// wake-up leaves the loop blocked until the 30 s guard timer; the tasks run once each, in order.
TEST(BoucleMessages, WakeUpsLandingBeforeDuringAndAfterTheSpinOfANestedWaitAreNeverLost) {
  constexpr int kTours = 20000;
  TBoucleMessages boucle;
  std::atomic<int> drapeau{0};
  std::atomic<int> vu{0};
  int derniereTache = 0;
  bool desordre = false;
  bool expire = false;
  boucle.AjouterMinuterie(30000, [&] { expire = true; });
  auto parTache = [](int ATour) { return (ATour / 2) % 2 == 0; };
  std::thread autre([&] {
    for (int i = 1; i <= kTours; ++i) {
      while (vu.load() < i - 1) std::this_thread::yield();
      const int delaiUs = i % 1000 < 12 ? 200 : i % 2 ? 30 + (i * 37) % 41 : (i * 13) % 6;
      const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(delaiUs);
      while (std::chrono::steady_clock::now() < fin) {
      }
      if (parTache(i)) {
        boucle.Poster([&, i] {
          desordre = desordre || i <= derniereTache;
          derniereTache = i;
        });
      } else {
        drapeau.store(i);
        boucle.Reveiller();
      }
    }
  });
  for (int i = 1; i <= kTours && !expire; ++i) {
    boucle.ExecuterJusqua([&] { return (parTache(i) ? derniereTache : drapeau.load()) == i || expire; });
    vu.store(i);
  }
  vu.store(kTours);
  autre.join();
  EXPECT_FALSE(expire);
  EXPECT_FALSE(desordre);
}

// What a loop ending with work left holds goes while the loop is whole: an object that removes its
// timer and posts as it goes, held only by a task never run and by an armed timer's action.
TEST(BoucleMessages, WhatPendingTasksAndTimersHoldGoesBeforeTheLoop) {
  struct Proprietaire {
    Proprietaire(TBoucleMessages& ABoucle, int& ADetruits)
        : Boucle(ABoucle),
          Minuterie(ABoucle.AjouterMinuterie(
              60000, [] {}, true)),
          Detruits(&ADetruits) {}
    TBoucleMessages& Boucle;
    TBoucleMessages::IdMinuterie Minuterie;
    int* Detruits;
    ~Proprietaire() {
      Boucle.SupprimerMinuterie(Minuterie);
      Boucle.Poster([] {});
      ++*Detruits;
    }
  };
  int detruits = 0;
  {
    TBoucleMessages boucle(&HorlogeManuelle);
    for (const bool parTache : {true, false}) {
      auto proprietaire = std::make_shared<Proprietaire>(boucle, detruits);
      if (parTache)
        boucle.Poster([proprietaire] {});
      else
        boucle.AjouterMinuterie(
            60000, [proprietaire] {}, false);
    }
  }
  EXPECT_EQ(detruits, 2);
}

TEST(BoucleMessages, ExceptionOfATaskLeavesTheTurnAndTheRestStaysQueued) {
  TBoucleMessages boucle;
  std::string trace;
  boucle.Poster([] { throw std::runtime_error("échec"); });
  boucle.Poster([&] { trace += 'B'; });
  EXPECT_THROW(boucle.ExecuterUnTour(), std::runtime_error);
  EXPECT_EQ(trace, "");
  boucle.ExecuterUnTour();
  EXPECT_EQ(trace, "B");
}

}  // namespace
}  // namespace orv
