// The warnings before an update at a fixed hour, with both clocks in the test's hands: the tick
// count and the wall clock, read in the Paris time zone.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/rtl/Format.h"
#include "shell/miseajour/NotificateurMajProgrammee.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// Both clocks are globals because the notifier receives them as plain function pointers,
// &TickEssai and &HeureMuraleEssai. They outlive a test, so SetUp has to put them back to a known
// start.
uint64_t gTickEssai = 0;
int64_t gHeureMuraleEssai = 0;

uint64_t TickEssai() { return gTickEssai; }
int64_t HeureMuraleEssai() { return gHeureMuraleEssai; }

// What the subscriber heard, one line a call.
class TAbonneMajEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORV_CLASSE(TAbonneMajEssai, TObjetInterfacable, IAbonneClientSvcMaj)
public:
  TAbonneMajEssai() : TObjetInterfacable(true) {}
  void SurArretPourMaj() override { Appels.push_back("arret"); }
  void SurMajProgrammee(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApp, const TypeVersion& AVersion,
                        int32_t ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj ANatureDelai) override {
    // One warning becomes one line: product 4, kind 1, version {2026, 2} and 3600 seconds with
    // ndmDelaiLong give "programmee 4 1 2026.2 3600 long". A nature other than ndmDelaiLong is
    // written "court".
    Appels.push_back(UTF8Encode(Format(u"programmee %d %d %s %d %s",
                                       {static_cast<int>(AProduit), static_cast<int>(AGenreApp), AVersion.EnChaine(),
                                        ANbSecondesAvantMaj, ANatureDelai == ndmDelaiLong ? u"long" : u"court"})));
  }
  void SurMajAnnulee() override { Appels.push_back("annulee"); }
  // The calls heard since the last look.
  std::vector<std::string> Prendre() { return std::exchange(Appels, {}); }

  std::vector<std::string> Appels;
};

// 2026-03-10 at that local time in Paris (UTC+1 that day), in ms since 1970.
int64_t LeDixMars(int AHeure, int AMinute, int ASeconde = 0) {
  using namespace std::chrono;
  const sys_days jour{year{2026} / March / 10};
  // The hour is brought to UTC by hand, so the result does not depend on TZ: LeDixMars(8, 0) is
  // 07:00 UTC. The offset of one hour holds for this day because Paris is still on winter time.
  return duration_cast<milliseconds>(jour.time_since_epoch() + hours{AHeure - 1} + minutes{AMinute} + seconds{ASeconde})
      .count();
}

// The tick count has no link with the wall clock, so the tests write due ticks as offsets from
// this start.
constexpr uint64_t kTickDepart = 1000000000;

// Starts each test at 08:00 Paris time with the tick at kTickDepart. A test programs an hour,
// moves the clocks, calls Verifier, then reads what the subscriber heard.
class NotificateurMajProgrammeeTest : public ::testing::Test {
protected:
  void SetUp() override {
    FEnvironnement.Definir("TZ", "Europe/Paris");
    // The C library reads TZ again on tzset. Without this call the local hours could still be
    // computed in the zone of the machine running the test.
    tzset();
    gTickEssai = kTickDepart;
    gHeureMuraleEssai = LeDixMars(8, 0);
  }
  void TearDown() override {
    FEnvironnement.Restaurer();
    // Needed after the restoration too, or later tests in the same process could keep Paris time.
    tzset();
  }
  // Moves both clocks by the same amount, as real time does. A test that writes gHeureMuraleEssai
  // itself shifts the wall clock alone and leaves the tick where it was.
  static void Avancer(int64_t AMs) {
    gTickEssai += AMs;
    gHeureMuraleEssai += AMs;
  }
  // The update of product 4 (kind 1) at AHeureMaj minutes after midnight.
  void Programmer(TNotificateurMajProgrammee& ANotificateur, int32_t AHeureMaj, TypeVersion AVersion = {2026, 2}) {
    ANotificateur.SetProchaineMaj(PKB_OV, GAI_Client, AVersion, AHeureMaj);
  }
  // MajProgrammee's answer, as a line like the subscriber's ("non" when false).
  static std::string Programmee(TNotificateurMajProgrammee& ANotificateur) {
    // The product, kind and version start with values other than those Programmer sets, so an
    // output left untouched shows in the resulting line.
    TypeProduitKerbel produit = PKB_NONASSIGNE;
    TypeGenreApplicationKerbel genre = GAI_Monoposte;
    TypeVersion version{9, 9};
    int32_t secondes = 0;
    TypeNatureDelaiAvantMaj nature = ndmDelaiLong;
    // A false answer must also have emptied the version. If {9, 9} is still there, the line
    // differs from "non" and the comparison fails.
    if (!ANotificateur.MajProgrammee(produit, genre, version, secondes, nature))
      return version.Numeros.empty() ? "non" : "non, version laissée";
    return UTF8Encode(
        Format(u"programmee %d %d %s %d %s", {static_cast<int>(produit), static_cast<int>(genre), version.EnChaine(),
                                              secondes, nature == ndmDelaiLong ? u"long" : u"court"}));
  }

  test::SurchargeEnvironnement FEnvironnement;
  Ref<TAbonneMajEssai> FAbonne = Creer<TAbonneMajEssai>();
  // Declared after FAbonne because its initialiser uses it. Members are built before SetUp runs,
  // so at that moment the clocks still hold zero or the previous test's values.
  TNotificateurMajProgrammee FNotificateur{Ref<IAbonneClientSvcMaj>(FAbonne.get()), &TickEssai, &HeureMuraleEssai};
};

using Appels = std::vector<std::string>;

TEST_F(NotificateurMajProgrammeeTest, AnUpdateAnHourAheadIsAnnouncedLongThenShortEachOnceThenCancelledWhenMissed) {
  Programmer(FNotificateur, 9 * 60);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 3600 long"}));
  EXPECT_EQ(Programmee(FNotificateur), "programmee 4 1 2026.2 3600 long");
  FNotificateur.Verifier();
  // Leaves 300001 ms before the update, one more than the short warning's threshold, so nothing is
  // heard. The next millisecond reaches 300000 and triggers it: the bound is inclusive.
  Avancer(55 * 60000 - 1);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), Appels{});
  Avancer(1);
  FNotificateur.Verifier();
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 300 court"}));
  EXPECT_EQ(Programmee(FNotificateur), "programmee 4 1 2026.2 300 court");
  // Past the time the seconds left are truncated towards zero: -1.5 s is -1.
  Avancer(300000 + 1500);
  EXPECT_EQ(Programmee(FNotificateur), "programmee 4 1 2026.2 -1 court");
  // Brings the clock to 179999 ms past the update. The cancellation comes at exactly 180000 ms,
  // one millisecond later.
  Avancer(180000 - 1500 - 1);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), Appels{});
  Avancer(1);
  FNotificateur.Verifier();
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"annulee"}));
  EXPECT_EQ(Programmee(FNotificateur), "non");
}

TEST_F(NotificateurMajProgrammeeTest, AnUpdateTwoMinutesAheadGetsOnlyTheShortWarning) {
  // The update is 119500 ms away, already under the five minutes of the short warning, so the long
  // one is skipped. The seconds are truncated: 119, not 120.
  gHeureMuraleEssai = LeDixMars(8, 58, 0) + 500;
  Programmer(FNotificateur, 9 * 60);
  FNotificateur.Verifier();
  Avancer(180000 + 119500);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 119 court", "annulee"}));
}

TEST_F(NotificateurMajProgrammeeTest, TheSameHourKeepsTheDueTimeAndWarningsAnotherHourCancelsThem) {
  Programmer(FNotificateur, 9 * 60);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 3600 long"}));
  Avancer(10 * 60000);
  // The same hour with another version gives no second warning, yet MajProgrammee answers with the
  // new version. Ten minutes have passed, hence 3000 seconds instead of 3600.
  Programmer(FNotificateur, 9 * 60, {2026, 3});
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), Appels{});
  EXPECT_EQ(Programmee(FNotificateur), "programmee 4 1 2026.3 3000 long");
  // Three hours ahead: no warning yet, the one given is withdrawn.
  Programmer(FNotificateur, 11 * 60 + 10);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"annulee"}));
  EXPECT_EQ(Programmee(FNotificateur), "non");
  // Within two hours again: the new warning takes the place of the cancellation.
  Avancer(70 * 60000);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 6600 long"}));
  // It is now 09:20, so 10:00 is 40 minutes ahead, or 2400 seconds. Both the old and the new hour
  // call for a warning, so the subscriber hears the new one with no "annulee" in between.
  Programmer(FNotificateur, 10 * 60);
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"programmee 4 1 2026.2 2400 long"}));
  // Without a warning given, a cancellation says nothing.
  FNotificateur.AnnulerMaj();
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), (Appels{"annulee"}));
  Programmer(FNotificateur, 23 * 60);
  FNotificateur.AnnulerMaj();
  FNotificateur.Verifier();
  EXPECT_EQ(FAbonne->Prendre(), Appels{});
}

TEST_F(NotificateurMajProgrammeeTest, TheHourIsPlacedTodayOrTomorrowInLocalTime) {
  // At 01:00, 02:30 is 90 minutes ahead; at 03:00 it is tomorrow's, 23 h 30 ahead.
  gHeureMuraleEssai = LeDixMars(1, 0);
  Programmer(FNotificateur, 150);
  // Verifier has not been called here: MajProgrammee works from the programmed hour and the
  // clocks, not from a warning already given.
  EXPECT_EQ(Programmee(FNotificateur), "programmee 4 1 2026.2 5400 long");
  // Programming an hour that is already pending keeps its due time, so it is cancelled first to
  // have 02:30 placed afresh from the new wall clock.
  FNotificateur.AnnulerMaj();
  gHeureMuraleEssai = LeDixMars(3, 0);
  Programmer(FNotificateur, 150);
  EXPECT_EQ(Programmee(FNotificateur), "non");
  // The next event is the long warning, two hours before the update: 84600000 - 7200000 puts it
  // 77400000 ms after the start.
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), kTickDepart + (23 * 60 + 30) * 60000 - 7200000);
  // The very minute of the update is already past: tomorrow too.
  FNotificateur.AnnulerMaj();
  gHeureMuraleEssai = LeDixMars(2, 30);
  Programmer(FNotificateur, 150);
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), kTickDepart + 24 * 3600000 - 7200000);
}

TEST_F(NotificateurMajProgrammeeTest, TheNextDueTickIsTheNextThresholdThenTheDeadline) {
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), std::nullopt);
  Programmer(FNotificateur, 11 * 60);
  const uint64_t echeance = kTickDepart + 3 * 3600000;
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), echeance - 7200000);
  // Exactly two hours remain, which is enough for the long warning: it reports 7200 seconds, and
  // the next due tick becomes the short warning's.
  Avancer(3600000);
  FNotificateur.Verifier();
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), echeance - 300000);
  Avancer(2 * 3600000 - 300000);
  FNotificateur.Verifier();
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), echeance + 180000);
  FNotificateur.AnnulerMaj();
  // A warning was given, so its cancellation still has to be announced. The due tick is the
  // present one until Verifier has delivered it, then there is none.
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), gTickEssai);
  FNotificateur.Verifier();
  EXPECT_EQ(FNotificateur.ProchaineEcheanceMs(), std::nullopt);
  EXPECT_EQ(FAbonne->Prendre(),
            (Appels{"programmee 4 1 2026.2 7200 long", "programmee 4 1 2026.2 300 court", "annulee"}));
}

// The notifier checks from the idle step through its own service, and withdraws it when it goes.
TEST_F(NotificateurMajProgrammeeTest, ItsIdleServiceRunsTheCheckUntilTheNotifierGoes) {
  // A subscriber of its own, declared outside the block so that it outlives the notifier and can
  // show that nothing more arrives.
  auto abonne = Creer<TAbonneMajEssai>();
  Ref<IServiceKerbel> service;
  {
    TNotificateurMajProgrammee notificateur(Ref<IAbonneClientSvcMaj>(abonne.get()), &TickEssai, &HeureMuraleEssai);
    Programmer(notificateur, 9 * 60);
    EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    EXPECT_EQ(abonne->Prendre(), (Appels{"programmee 4 1 2026.2 3600 long"}));
    EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), kTickDepart + 3600000 - 300000);
    // Leaves an "annulee" waiting when the notifier is destroyed at the end of the block. The idle
    // step that follows must not deliver it, nor keep a due tick for it.
    notificateur.AnnulerMaj();
  }
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(abonne->Prendre(), Appels{});
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), std::nullopt);
}

}  // namespace
}  // namespace orv
