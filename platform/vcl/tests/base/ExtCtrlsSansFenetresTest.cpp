#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"

namespace orv {
namespace {

// The main loop of a role without windows, on a clock the test moves.
std::atomic<uint64_t> gTempsMinuteries{5000};
uint64_t HorlogeMinuteries() { return gTempsMinuteries.load(); }

class TimerSansFenetres : public testing::Test {
protected:
  TimerSansFenetres() { gTempsMinuteries = 5000; }

  // Moves the clock to ADelai ms after the start and runs what is due.
  void Avancer(uint64_t ADelai) {
    gTempsMinuteries = 5000 + ADelai;
    Boucle.TraiterPret();
  }

  TBoucleMessages Boucle{&HorlogeMinuteries};
  TEnregistrementBouclePrincipale Enregistrement{Boucle};
};

TEST_F(TimerSansFenetres, FiresAtItsIntervalAndRestartsItsCountOnEveryChange) {
  TTimer minuterie(nullptr);
  minuterie.SetInterval(100);
  int coups = 0;
  minuterie.OnTimer = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, &minuterie);
    ++coups;
  };
  Avancer(99);
  EXPECT_EQ(coups, 0);
  Avancer(100);
  EXPECT_EQ(coups, 1);
  Avancer(150);
  minuterie.SetInterval(80);  // counts again from 150
  Avancer(200);
  EXPECT_EQ(coups, 1);
  Avancer(230);
  EXPECT_EQ(coups, 2);
  minuterie.SetEnabled(false);
  Avancer(400);
  EXPECT_EQ(coups, 2);
  minuterie.SetEnabled(true);  // counts again from 400
  Avancer(479);
  EXPECT_EQ(coups, 2);
  Avancer(480);
  EXPECT_EQ(coups, 3);
}

// Switched off and on again between two of its due times (as a wake-up timer is, on every idle pass),
// a timer still counts from the moment it was switched on; one left off leaves the loop once due.
TEST_F(TimerSansFenetres, SwitchedOffAndOnBeforeItsDueTimeCountsFromTheSwitchingOn) {
  TTimer minuterie(nullptr);
  minuterie.SetInterval(100);
  int coups = 0;
  minuterie.OnTimer = [&](TComponent&) { ++coups; };
  Avancer(30);
  minuterie.SetEnabled(false);
  Avancer(60);
  minuterie.SetEnabled(true);  // counts from 60
  Avancer(100);
  EXPECT_EQ(coups, 0);
  EXPECT_EQ(Boucle.DelaiProchaineEcheance(), 60u);
  Avancer(159);
  EXPECT_EQ(coups, 0);
  Avancer(160);
  EXPECT_EQ(coups, 1);
  Avancer(260);  // and every interval from there
  EXPECT_EQ(coups, 2);

  for (uint64_t t = 270; t < 300; t += 10) {
    minuterie.SetEnabled(false);
    minuterie.SetEnabled(true);
    Avancer(t);
  }
  minuterie.SetEnabled(false);
  Avancer(400);
  EXPECT_EQ(coups, 2);
  EXPECT_EQ(Boucle.DelaiProchaineEcheance(), std::nullopt);
  minuterie.SetEnabled(true);
  Avancer(499);
  EXPECT_EQ(coups, 2);
  Avancer(500);
  EXPECT_EQ(coups, 3);
}

TEST_F(TimerSansFenetres, HandlerMayFreeItsTimerAndAFreedTimerLeavesNoLoopTimer) {
  auto minuterie = std::make_unique<TTimer>(nullptr);
  minuterie->SetInterval(100);
  int coups = 0;
  // The handler's captures go with the timer it frees: they are read after the reset.
  auto compteur = std::make_shared<int>(0);
  minuterie->OnTimer = [&, compteur](TComponent&) {
    minuterie.reset();
    ++*compteur;
    ++coups;
  };
  Avancer(100);
  EXPECT_EQ(coups, 1);
  EXPECT_EQ(Boucle.DelaiProchaineEcheance(), std::nullopt);
  Avancer(300);
  EXPECT_EQ(coups, 1);

  {
    TComponent proprietaire(nullptr);
    Creer<TTimer>(proprietaire).SetInterval(50);
    EXPECT_EQ(Boucle.DelaiProchaineEcheance(), 50u);
  }
  EXPECT_EQ(Boucle.DelaiProchaineEcheance(), std::nullopt);
}

// The loop holds a timer's action while the timer is armed: one armed on a loop that ended
// (its action gone with it) still fires on the next main loop once switched on again.
TEST(TimerSuccessionBoucles, ATimerArmedOnALoopThatEndedFiresOnTheNextOne) {
  gTempsMinuteries = 5000;
  auto premiere = std::make_unique<TBoucleMessages>(&HorlogeMinuteries);
  auto enregistrement = std::make_unique<TEnregistrementBouclePrincipale>(*premiere);
  TTimer minuterie(nullptr);
  minuterie.SetInterval(100);
  int coups = 0;
  minuterie.OnTimer = [&](TComponent&) { ++coups; };
  enregistrement.reset();
  premiere.reset();

  TBoucleMessages seconde(&HorlogeMinuteries);
  TEnregistrementBouclePrincipale enregistrementSeconde(seconde);
  minuterie.SetEnabled(false);
  minuterie.SetEnabled(true);
  gTempsMinuteries = 5100;
  seconde.TraiterPret();
  EXPECT_EQ(coups, 1);
  minuterie.SetEnabled(false);
  minuterie.SetEnabled(true);  // its action came back from the loop
  gTempsMinuteries = 5200;
  seconde.TraiterPret();
  EXPECT_EQ(coups, 2);
}

TEST(TimerSansBouclePrincipale, CreatingATimerRaisesAndTheOwnerKeepsNothing) {
  ASSERT_EQ(BouclePrincipale(), nullptr);
  TComponent proprietaire(nullptr);
  try {
    Creer<TTimer>(proprietaire);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), String(RS_ControleSansApplication));
  }
  EXPECT_EQ(proprietaire.ComponentCount(), 0);
}

}  // namespace
}  // namespace orv
