/*
 * Checks how a waiting callback turns an operation's outcome into a plain return or an exception,
 * with time simulated instead of slept. The fixture replaces the tick source by a global counter,
 * and the simulated loop adds 100 to it at each turn before letting the operation signal. The
 * progress double notes the same counter when shown and hidden, so delays can be compared as exact
 * numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {
namespace {

std::atomic<uint64_t> gTickCallbackAvecAttente{0};

// The application's waiting loop, simulated: each turn lasts 100 ms of the
// test clock, and the operation's side may act at each turn.
class AttenteSimulee : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(AttenteSimulee, TObjetInterfacable, IAttente, IReveilThread)
public:
  AttenteSimulee() : TObjetInterfacable(true) {}
  std::function<void(uint64_t)> ACoteDeLOperation;
  bool Arret = false;
  int Tours = 0;

  // The condition is tested before the clock moves, so an outcome already known ends the wait with
  // zero turns. A signal given inside a turn is seen by the next test at the same tick. The
  // duration argument is ignored.
  void Attendre(const Ref<IConditionFinDAttente>& AC, int64_t) override {
    while (!AC->EstAtteinte(Arret, true)) {
      ASSERT_LT(++Tours, 1000) << "the wait never ends";
      gTickCallbackAvecAttente += 100;
      if (ACoteDeLOperation) ACoteDeLOperation(gTickCallbackAvecAttente);
    }
  }
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
};

// A progress indicator that notes when it is shown and hidden.
class ProgressionEssai : public test::TProgressionEssai {
  ORV_CLASSE(ProgressionEssai, test::TProgressionEssai)
public:
  // Zero stands for never, which is unambiguous because the test clock starts at 50000.
  uint64_t AfficheeA = 0, MasqueeA = 0;

  void Afficher() override {
    FVisible = true;
    AfficheeA = gTickCallbackAvecAttente;
  }
  void Masquer() override {
    // Hiding an indicator that was not shown leaves MasqueeA at zero, as the 1500 ms case expects.
    if (FVisible) MasqueeA = gTickCallbackAvecAttente;
    FVisible = false;
  }
};

class CallbackAvecAttente : public testing::Test {
protected:
  void SetUp() override {
    gTickCallbackAvecAttente = 50000;
    DefinirSourceTickCount([] { return gTickCallbackAvecAttente.load(); });
  }
  void TearDown() override { DefinirSourceTickCount(nullptr); }

  Ref<AttenteSimulee> attente = Creer<AttenteSimulee>();
  Ref<ProgressionEssai> progression = Creer<ProgressionEssai>();
  // Member initialisers run before SetUp, so this callback is created before the test clock is
  // installed; its delays have to count from Attendre, not from creation.
  Ref<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
};

TEST_F(CallbackAvecAttente, SuccessBeforeTheWaitReturnsAtOnceWithoutProgress) {
  callback->SignalerSucces();
  callback->Attendre(attente, progression, 10000);
  EXPECT_EQ(attente->Tours, 0);
  EXPECT_EQ(progression->AfficheeA, 0u);
  EXPECT_TRUE(callback->EstUnSucces());
}

TEST_F(CallbackAvecAttente, ProgressIsShownAfterTwoSecondsAndHiddenAtTheEnd) {
  struct Cas {
    uint64_t reponseApres;
    uint64_t afficheeApres;  // 0: never shown
  } cas[] = {{1500, 0}, {3000, 2000}};
  for (const auto& c : cas) {
    Ref<ProgressionEssai> p = Creer<ProgressionEssai>();
    Ref<ICallbackStatutOperationResult> cb = CreerCallbackAvecAttente();
    // The clock runs on between cases: the first ends at 51500, so the second starts there, is
    // shown at 53500 and hidden at 54500. Subtracting debut gives 2000 and 3000.
    const uint64_t debut = gTickCallbackAvecAttente;
    attente->ACoteDeLOperation = [&](uint64_t AT) {
      if (AT - debut >= c.reponseApres) cb->SignalerSucces();
    };
    cb->Attendre(attente, p, 10000);
    EXPECT_EQ(p->AfficheeA ? p->AfficheeA - debut : 0, c.afficheeApres) << c.reponseApres;
    EXPECT_EQ(p->MasqueeA ? p->MasqueeA - debut : 0, c.afficheeApres ? c.reponseApres : 0);
    EXPECT_FALSE(p->FVisible);
  }
}

TEST_F(CallbackAvecAttente, FailuresRaiseTheirTextAndKeepTheirCode) {
  struct Cas {
    // Runs before Attendre, so an outcome or a stop request is already in place at the first test;
    // the time-out case prepares nothing and relies on its zero delay.
    std::function<void(AttenteSimulee&, ProgressionEssai&, ICallbackStatutOperationResult&)> preparer;
    int32_t delai;
    uint32_t code;
    String texte;
  } cas[] = {
      {[](auto&, auto&, auto& ACb) { ACb.SignalerEchec(u"Base introuvable"); }, 1000, 1, u"Base introuvable"},
      {[](auto&, auto&, auto& ACb) { ACb.SignalerCodeEchec(77, u"Refusé"); }, 1000, 77, u"Refusé"},
      {[](auto&, auto&, auto& ACb) {
         Interroger<ICallbackServiceAsynchrone>(&ACb)->SignalerAbandon(false, u"Abandon");
       },
       1000, 2, u"Abandon"},
      {[](auto& AA, auto&, auto&) { AA.Arret = true; }, 1000, 3, u"Arrêt de l'application en cours..."},
      {[](auto&, auto& AP, auto&) { AP.FInterrompue = true; }, 1000, 4, u"Interrompu par l'utilisateur"},
      {[](auto&, auto&, auto&) {}, 0, 5, u"Délai d'attente dépassé"},
  };
  for (const auto& c : cas) {
    Ref<AttenteSimulee> a = Creer<AttenteSimulee>();
    Ref<ProgressionEssai> p = Creer<ProgressionEssai>();
    // Shown from the start, so the final check proves that the callback hid it.
    p->FVisible = true;
    Ref<ICallbackStatutOperationResult> cb = CreerCallbackAvecAttente();
    c.preparer(*a, *p, *cb);
    try {
      cb->Attendre(a, p, c.delai);
      ADD_FAILURE() << "no exception for code " << c.code;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.texte);
    }
    EXPECT_EQ(cb->CodeErreur(), c.code);
    EXPECT_TRUE(cb->EstUnEchec());
    EXPECT_FALSE(p->FVisible);  // hidden when raising too
    // Among these cases, the user's interruption, code 4, is the one acknowledged to the
    // indicator.
    EXPECT_EQ(p->FAcquittee, c.code == 4);
  }
}

TEST_F(CallbackAvecAttente, ZeroTimeOutFailsAtTheFirstCheckAfterTheClockMoved) {
  // The wait accepts a null progress indicator. At tick 50000 an elapsed time of zero does not
  // exceed the zero delay; after one turn, 100 does.
  EXPECT_THROW(callback->Attendre(attente, nullptr, 0), Exception);
  EXPECT_EQ(attente->Tours, 1);  // not at the starting tick
  EXPECT_EQ(callback->CodeErreur(), 5u);
}

TEST_F(CallbackAvecAttente, AbandonAfterTheOutcomeChangesNothing) {
  callback->SignalerSucces();
  Interroger<ICallbackServiceAsynchrone>(callback)->SignalerAbandon(true, u"trop tard");
  EXPECT_TRUE(callback->EstUnSucces());
  EXPECT_EQ(callback->Erreur(), u"");
  callback->SignalerCodeEchec(9, u"après");  // a later signal overwrites
  EXPECT_EQ(callback->CodeErreur(), 9u);
}

}  // namespace
}  // namespace orv
