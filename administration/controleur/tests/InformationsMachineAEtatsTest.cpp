// The attempt timing of the controller client on a clock the test drives, and the
// re-establishment mode with its subscribers and its bag.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "administration/controleur/InformationsMachineAEtats.h"

namespace orv {
namespace {

// The time in milliseconds, moved by the tests themselves. No test sleeps, so limits can be
// checked to the exact millisecond.
uint64_t GTickInfosMachine = 0;
uint64_t TickInfosMachine() { return GTickInfosMachine; }

// Records each notification; raises on the exit when asked.
class TAbonneRetablissementInfosMachine : public TObjetInterfacable, public IAbonneGestionRetablissementConnexion_ {
  ORV_CLASSE(TAbonneRetablissementInfosMachine, TObjetInterfacable, IAbonneGestionRetablissementConnexion_)
public:
  TAbonneRetablissementInfosMachine() : TObjetInterfacable(true) {}
  void SurEntreeModeRetablissementConnexion(const Ref<IInfosRetablissementConnexion>& AInfos,
                                            int32_t ANbMaxSecondes) override {
    Entrees.push_back(ANbMaxSecondes);
    // Holding the bag keeps it alive after the mode is left, so a test can look inside it once it
    // has been emptied.
    Sac = AInfos;
  }
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion ARaison,
                                            const Ref<IInfosRetablissementConnexion>& AInfos) override {
    Sorties.push_back(ARaison);
    // Compares identity, not content: the exit must hand over the very bag given on entry.
    SacALaSortie = AInfos.get() == Sac.get();
    // Raised after the exit is recorded, so Sorties counts a failing notification too.
    if (Lever) throw std::runtime_error("abonné en échec");
  }
  std::vector<int32_t> Entrees;
  std::vector<TypeRaisonSortieModeRetablissementConnexion> Sorties;
  Ref<IInfosRetablissementConnexion> Sac;
  bool SacALaSortie = false;
  bool Lever = false;
};

// An object one participant keeps in the bag; counts its destruction.
class TObjetSacInfosMachine : public TObject {
  ORV_CLASSE(TObjetSacInfosMachine, TObject)
public:
  // The counter is held by reference and must outlive the object, which writes to it on
  // destruction.
  explicit TObjetSacInfosMachine(int& ALiberations) : FLiberations(ALiberations) {}
  ~TObjetSacInfosMachine() override { ++FLiberations; }

private:
  int& FLiberations;
};

class InformationsMachineAEtats : public ::testing::Test {
protected:
  // The tick is global, so each test starts again from the same value whatever the previous one
  // left.
  void SetUp() override { GTickInfosMachine = 1'000'000; }

  Ref<TAbonneRetablissementInfosMachine> Abonner(TInformationsMachineAEtats& AInfos) {
    auto abonne = Creer<TAbonneRetablissementInfosMachine>();
    // The list is null unless the object was built with true as its first argument, so this helper
    // must not be used on one built with false.
    AInfos.GetAbonnesRetablissement()->Ajouter(
        Ref<IInterface>(static_cast<IAbonneGestionRetablissementConnexion_*>(abonne.get())), false);
    return abonne;
  }
};

TEST_F(InformationsMachineAEtats, StartsWithTheValuesOfItsTable) {
  auto infos = Creer<TInformationsMachineAEtats>(false, &TickInfosMachine);
  EXPECT_EQ(infos->GetAdresse(), u"");
  EXPECT_EQ(infos->GetPort(), 0);
  EXPECT_FALSE(infos->GetInfosLogin());
  EXPECT_FALSE(infos->GetTentativesPossibles());
  EXPECT_FALSE(infos->GetIndicateur1());
  EXPECT_TRUE(infos->GetIndicateur2());
  EXPECT_FALSE(infos->EnModeRetablissement());
  // The subscriber list exists only when asked for at construction: null here with false, present
  // on the next line with true.
  EXPECT_FALSE(infos->GetAbonnesRetablissement());
  EXPECT_TRUE(Creer<TInformationsMachineAEtats>(true)->GetAbonnesRetablissement());
}

TEST_F(InformationsMachineAEtats, AttemptsEveryQuarterMinuteAfterTheFirst) {
  auto infos = Creer<TInformationsMachineAEtats>(false, &TickInfosMachine);
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 0, false));  // attempts off, no re-establishment
  // An hour passes to show that waiting alone makes nothing due while attempts are off.
  GTickInfosMachine += 3'600'000;
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 0, false));
  infos->NoterTentative();  // not possible: nothing recorded
  EXPECT_EQ(infos->DerniereTentative(), 0u);

  infos->SetTentativesActives(true);
  // With no attempt recorded in this series there is nothing to wait for, so the first one is due
  // at once.
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 0, false));
  // An attempt in the very millisecond the series started counts too.
  infos->NoterTentative();
  const uint64_t tentative = GTickInfosMachine;
  struct Cas {
    uint64_t Apres;
    bool Du;
  };
  // 0.25 minute is 15'000 ms and the comparison is strict: at +15'000 the attempt isn't due yet,
  // at +15'001 it is.
  for (const Cas& cas : {Cas{0, false}, Cas{14'999, false}, Cas{15'000, false}, Cas{15'001, true}}) {
    // Set from the recorded attempt and not added to the previous case, so each delay stands
    // alone. Asking whether an attempt is due doesn't record one.
    GTickInfosMachine = tentative + cas.Apres;
    EXPECT_EQ(infos->EstTempsDeTenter(0.25, 0, false), cas.Du) << "+" << cas.Apres << " ms";
  }
  EXPECT_FALSE(infos->EstTempsDeTenter(0, 0, false));  // no interval: only the first attempt

  // Switching off, then on again, starts a new series: the next attempt is due at once.
  infos->SetTentativesActives(false);
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 0, false));
  infos->SetTentativesActives(true);
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 0, false));
}

TEST_F(InformationsMachineAEtats, IntervalsRoundHalvesToTheEvenMillisecond) {
  // 2.5 ms rounds down to 2, 3.5 ms up to 4.
  struct Cas {
    double Millisecondes;
    uint64_t DernierNonDu;
  };
  for (const Cas& cas : {Cas{2.5, 2}, Cas{3.5, 4}}) {
    auto infos = Creer<TInformationsMachineAEtats>(false, &TickInfosMachine);
    infos->SetTentativesActives(true);
    // Moves the attempt one millisecond past the start of the series, so the two moments differ.
    ++GTickInfosMachine;
    infos->NoterTentative();
    const uint64_t tentative = GTickInfosMachine;
    // For 2.5 ms the wait becomes 2, so +2 isn't due and +3 is. For 3.5 ms it becomes 4, so +4
    // isn't due and +5 is. Rounding halves upwards would give 3 in the first case and fail its
    // second check.
    GTickInfosMachine = tentative + cas.DernierNonDu;
    EXPECT_FALSE(infos->EstTempsDeTenter(cas.Millisecondes / 60000, 0, false)) << cas.Millisecondes;
    ++GTickInfosMachine;
    EXPECT_TRUE(infos->EstTempsDeTenter(cas.Millisecondes / 60000, 0, false)) << cas.Millisecondes;
  }
}

TEST_F(InformationsMachineAEtats, DoublingWaitsAsLongAsTheSeriesSoFar) {
  auto infos = Creer<TInformationsMachineAEtats>(false, &TickInfosMachine);
  infos->SetTentativesActives(true);
  const uint64_t debut = GTickInfosMachine;
  // The first attempt comes 10'000 ms into the series, so the next wait is 10'000 ms and ends
  // after +20'000. The 15'000 ms interval passed in doesn't apply here, or +20'001 would be too
  // early.
  GTickInfosMachine = debut + 10'000;
  infos->NoterTentative();
  GTickInfosMachine = debut + 20'000;
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 0, true));
  GTickInfosMachine = debut + 20'001;
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 0, true));
  infos->NoterTentative();
  // The second attempt was at +20'001, so the wait is now 20'001 ms: +40'002 is exactly the limit
  // and not due, +40'003 is.
  GTickInfosMachine = debut + 40'002;
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 0, true));
  GTickInfosMachine = debut + 40'003;
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 0, true));
}

TEST_F(InformationsMachineAEtats, AMaximumDurationEndsTheReEstablishmentAsImpossible) {
  auto infos = Creer<TInformationsMachineAEtats>(true, &TickInfosMachine);
  auto abonne = Abonner(*infos);
  infos->EntrerModeRetablissement(60, true);
  ASSERT_EQ(abonne->Entrees, std::vector<int32_t>{60});
  EXPECT_TRUE(infos->EnModeRetablissement());
  EXPECT_TRUE(infos->GetTentativesPossibles());  // attempts are off, the mode allows them
  EXPECT_TRUE(infos->GetIndicateur1());
  EXPECT_TRUE(infos->GetOptionRetablissement());
  // A second entry changes neither the duration nor the option, and subscribers aren't told again.
  infos->EntrerModeRetablissement(30, false);  // already in the mode: nothing
  EXPECT_EQ(abonne->Entrees.size(), 1u);
  EXPECT_TRUE(infos->GetOptionRetablissement());

  const uint64_t debut = GTickInfosMachine;
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 1, false));
  infos->NoterTentative();
  // Exactly 60 seconds is still within the limit, and the last attempt is more than 15'000 ms old,
  // so another one is due.
  GTickInfosMachine = debut + 60'000;
  EXPECT_TRUE(infos->EstTempsDeTenter(0.25, 1, false));
  EXPECT_TRUE(abonne->Sorties.empty());
  GTickInfosMachine = debut + 60'001;
  // The question itself has an effect: past the limit, EstTempsDeTenter leaves the mode and tells
  // the subscribers before it answers false. Nothing else here calls for the exit.
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 1, false));
  EXPECT_EQ(abonne->Sorties, std::vector{RSMRC_ReconnexionImpossible});
  EXPECT_TRUE(abonne->SacALaSortie);
  EXPECT_FALSE(infos->EnModeRetablissement());
  EXPECT_FALSE(infos->EstTempsDeTenter(0.25, 1, false));  // attempts off and the mode left
  EXPECT_EQ(abonne->Sorties.size(), 1u);

  infos->SortirModeRetablissement(RSMRC_AbandonUtilisateur);  // outside the mode: nobody told
  EXPECT_EQ(abonne->Sorties.size(), 1u);
}

TEST_F(InformationsMachineAEtats, TheBagIsEmptiedEvenWhenASubscriberFails) {
  auto infos = Creer<TInformationsMachineAEtats>(true, &TickInfosMachine);
  auto abonne = Abonner(*infos);
  infos->EntrerModeRetablissement(10, false);
  int liberations = 0;
  // The true flag goes with the release() of the pointer: the bag now owns the object and must
  // destroy it when emptied.
  abonne->Sac->GetObjets().EnregistrerObjet(TObjetSacInfosMachine::StaticClassType(),
                                            CreerPossede<TObjetSacInfosMachine>(liberations).release(), true);
  EXPECT_NE(abonne->Sac->GetObjets().Get_(TObjetSacInfosMachine::StaticClassType()), nullptr);
  abonne->Lever = true;
  // The subscriber's exception reaches the caller, yet the checks below need the bag emptied and
  // the mode left. The cleanup must therefore run on the failing path as well.
  EXPECT_ANY_THROW(infos->SortirModeRetablissement(RSMRC_Connecte));
  // Exactly one destruction: the object is neither kept by the bag nor freed twice.
  EXPECT_EQ(liberations, 1);
  EXPECT_FALSE(infos->EnModeRetablissement());
  EXPECT_EQ(abonne->Sac->GetObjets().Get_(TObjetSacInfosMachine::StaticClassType()), nullptr);
  // Lever is still set, so this call would throw if the subscriber were told again. It returns
  // quietly because the mode was already left.
  infos->SortirModeRetablissement(RSMRC_Connecte);
  EXPECT_EQ(abonne->Sorties.size(), 1u);
}

}  // namespace
}  // namespace orv
