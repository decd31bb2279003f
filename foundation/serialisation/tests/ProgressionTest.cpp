/*
 * Checks which notices a progress indicator passes on to its factory and which it holds back. The
 * factories here write the calls they receive into a list, which the tests compare with the
 * expected sequence. Time comes from a global counter that the fixture installs as the tick
 * source, so the limit on how often values are sent is tested without waiting. The indicator's own
 * state and what the factory was told are checked separately, since a value can be kept without
 * being sent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "foundation/serialisation/Progression.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {
namespace {

// Global because the tick source is a lambda without captures; a test moves time forward by adding
// to it.
std::atomic<uint64_t> gTickProgression{0};

// A factory that writes down what it is told (I: the interface it serves).
template <class I, class... Autres>
class FabriqueEssaiDe : public TObjetInterfacable, public I {
  ORV_CLASSE(FabriqueEssaiDe, TObjetInterfacable, I, Autres...)
public:
  FabriqueEssaiDe() : TObjetInterfacable(true) {}
  std::vector<std::string> Appels;
  TKBPatienceOptions OptionsRecues;
  // The identifier is ignored, so notices from several indicators that share a factory end up in
  // the same list.
  void Instancier(const Guid&, TKBPatienceOptions AO, const String&) override {
    OptionsRecues = AO;
    Appels.push_back("Instancier");
  }
  void Liberer(const Guid&) override { Appels.push_back("Liberer"); }
  void Afficher(const Guid&) override { Appels.push_back("Afficher"); }
  void Masquer(const Guid&) override { Appels.push_back("Masquer"); }
  void SetChangeTitre(const Guid&, const String&) override { Appels.push_back("Titre"); }
  void SetTexteInfo(const Guid&, const String&) override { Appels.push_back("Texte"); }
  void SetValeur(const Guid&, int32_t AV) override { Appels.push_back("Valeur " + std::to_string(AV)); }
  void SetValeurMin(const Guid&, int32_t AV) override { Appels.push_back("Min " + std::to_string(AV)); }
  void SetValeurMax(const Guid&, int32_t AV) override { Appels.push_back("Max " + std::to_string(AV)); }
  void SetOptions(const Guid&, TKBPatienceOptions) override { Appels.push_back("Options"); }
};

using FabriqueEssai = FabriqueEssaiDe<IFabriqueProgressionAsync>;

// Adds the calls that need an answer: interruption and screen position. The second template
// argument also lists the plain asynchronous interface among those of the class.
class FabriqueLocaleEssai : public FabriqueEssaiDe<IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync> {
public:
  bool Interrompue = false;
  bool EstInterrompue(const Guid&) override { return Interrompue; }
  void AcquitterInterruption(const Guid&) override { Interrompue = false; }
  TRect GetInfoLocale(const Guid&) override { return {1, 2, 3, 4}; }
};

class Progression : public testing::Test {
protected:
  void SetUp() override {
    gTickProgression = 10000;
    DefinirSourceTickCount([] { return gTickProgression.load(); });
  }
  // Withdraws the test's tick source so that it does not stay in force for later tests.
  void TearDown() override { DefinirSourceTickCount(nullptr); }
};

TEST_F(Progression, ValuesAreSentAtMostEvery250MsButBoundsAlwaysGoThrough) {
  Ref<FabriqueEssai> f = Creer<FabriqueEssai>();
  Ref<IProgression> p = CreerFabriqueProgression(f)->CreerProgression({}, u"Import");
  // One tick passes per value. 1 goes out at tick 10000; 2 to 99 fall within the next 98 ticks and
  // are only kept; 100 is the default maximum and goes out at 10099 despite the delay.
  for (int v = 1; v <= 100; ++v, ++gTickProgression) p->SetValeur(v);
  EXPECT_EQ(f->Appels, (std::vector<std::string>{"Instancier", "Valeur 1", "Valeur 100"}));
  EXPECT_EQ(p->GetValeur(), 100);

  f->Appels.clear();
  p->SetValeur(150);  // clamped to the maximum, already sent
  p->SetValeur(50);   // too soon: kept, not sent
  EXPECT_EQ(p->GetValeur(), 50);
  p->SetValeur(-5);  // the minimum is a bound
  // Exactly 250 ticks after "Valeur 0" was sent, which is already enough for 60 to go out.
  gTickProgression += 250;
  p->SetValeur(60);
  EXPECT_EQ(f->Appels, (std::vector<std::string>{"Valeur 0", "Valeur 60"}));
}

TEST_F(Progression, BoundsMoveTheValueAndEndlessGaugesHaveNone) {
  Ref<FabriqueEssai> f = Creer<FabriqueEssai>();
  Ref<IProgression> p = Creer<TProgressionFabriqueAsync>(true, f, TKBPatienceOptions{KBPODecroissant}, u"");
  // Raising the minimum above the current value 0 carries the value up to 10; the factory is told
  // of the bound but not of the value.
  p->SetMin(10);
  EXPECT_EQ(p->GetValeur(), 10);
  p->SetMax(20);
  // Setting the same bound again sends nothing, so "Max 20" appears once.
  p->SetMax(20);
  p->SetValeur(20);
  p->Avancer(3);  // counts down
  // 20 - 3 = 17. It is not a bound and no time has passed since 20 was sent, so it is kept and
  // missing from the list.
  EXPECT_EQ(p->GetValeur(), 17);
  EXPECT_EQ(f->Appels, (std::vector<std::string>{"Instancier", "Min 10", "Max 20", "Valeur 20"}));

  Ref<IProgression> infinie = Creer<TProgressionFabriqueAsync>(true, f, TKBPatienceOptions{KBPOInfinie}, u"");
  // Above the usual maximum of 100, yet not clamped.
  infinie->SetValeur(500);
  EXPECT_EQ(infinie->GetValeur(), 500);
  EXPECT_EQ(infinie->GetMax(), 2147483647);
  EXPECT_EQ(infinie->GetMin(), 0);
  f->Appels.clear();
  // On an endless gauge new bounds are dropped before they reach the factory.
  infinie->SetMax(10);
  infinie->SetMin(5);
  EXPECT_TRUE(f->Appels.empty());
}

TEST_F(Progression, OnlyALocalFactoryReportsInterruptionsAndOnlyWhileShown) {
  Ref<FabriqueEssai> distante = Creer<FabriqueEssai>();
  Ref<IProgression> p = Creer<TProgressionFabriqueAsync>(true, distante, TKBPatienceOptions{KBPOAvecInterruption}, u"");
  // The option is removed before the factory is told, because this factory has no way to report an
  // interruption.
  EXPECT_FALSE(distante->OptionsRecues.Contient(KBPOAvecInterruption));
  EXPECT_FALSE(p->GetOptions().Contient(KBPOAvecInterruption));
  p->Afficher();
  EXPECT_FALSE(p->EstInterrompue());
  EXPECT_EQ(p->GetInfoLocale(), TRect{});

  Ref<FabriqueLocaleEssai> locale = Creer<FabriqueLocaleEssai>();
  Ref<IProgression> q = Creer<TProgressionFabriqueAsync>(true, locale, TKBPatienceOptions{KBPOAvecInterruption}, u"");
  EXPECT_TRUE(locale->OptionsRecues.Contient(KBPOAvecInterruption));
  // The request is pending from here on, so the answers below depend only on whether the indicator
  // is shown.
  locale->Interrompue = true;
  EXPECT_FALSE(q->EstInterrompue());  // hidden
  q->Afficher();
  EXPECT_TRUE(q->EstInterrompue());
  // Clears the request on the factory; the indicator is still shown, so the next answer is false
  // for that reason alone.
  q->AcquitterInterruption();
  EXPECT_FALSE(q->EstInterrompue());
  EXPECT_EQ(q->GetInfoLocale(), (TRect{1, 2, 3, 4}));
}

TEST_F(Progression, ShowHideOnChangeTextsAlwaysAndFreedOnTheFactory) {
  Ref<FabriqueEssai> f = Creer<FabriqueEssai>();
  {
    Ref<IProgression> p = Creer<TProgressionFabriqueAsync>(true, f, TKBPatienceOptions{}, u"");
    // An indicator starts hidden, so this first call changes nothing and is not sent.
    p->Masquer();
    p->Afficher();
    p->Afficher();
    p->SetTitre(u"a");
    p->SetTitre(u"a");
    p->SetTexte(u"b");
    // Equal to the options it was created with, hence not sent; the next call differs and is.
    p->SetOptions({});
    p->SetOptions({KBPOChiffreProgression});
    p->Masquer();
  }
  // The indicator has been destroyed at the end of the block above, which is what sends "Liberer".
  EXPECT_EQ(f->Appels, (std::vector<std::string>{"Instancier", "Afficher", "Titre", "Titre", "Texte", "Options",
                                                 "Masquer", "Liberer"}));
}

TEST(KBPatienceOptions, OneByteOneBitPerOptionInDeclarationOrder) {
  static_assert(sizeof(TKBPatienceOptions) == 1);
  // The option at position n is worth 2 to the power n: positions 0 and 7 give 0x01 + 0x80 = 0x81,
  // and below, positions 1 and 4 give 0x02 + 0x10 = 0x12.
  EXPECT_EQ(TKBPatienceOptions({KBPOAvecInterruption, KBPOForcerProcessMessage}).Octets()[0], 0x81);
  EXPECT_EQ(TKBPatienceOptions({KBPOInfinie, KBPOPourcentageProgression}).Octets()[0], 0x12);
}

}  // namespace
}  // namespace orv
