/*
 * Checks the concentrators, which offer a generated implementation of an interface described at
 * run time and receive the calls made on it. A concentrator must be given its service information
 * before that interface is asked for. The tests follow the generated interface through its life:
 * answering with its concentrator's identity and count, raising once the concentrator is gone,
 * then being reused or freed by the shared singleton. The last test uses the broadcasting variant,
 * which passes a call on to its subscribers.
 */
#include "foundation/serialisation/ConcentrateurDInterface.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

ORV_INTERFACE_INVOCABLE(INotificationEssai, IInterface, "{C0A8E4F2-6B13-4D7E-9F25-83E1D6B40A9C}",
  (void, Signaler, (const, String, ATexte), (var, int32_t, ACompte)));

// Subscriber that leaves a trace of its calls. The journal is held by reference, so it must
// outlive the subscriber.
class TAbonneEssai : public TObjetInterfacable, public INotificationEssai {
  ORV_CLASSE(TAbonneEssai, TObjetInterfacable, INotificationEssai)
public:
  TAbonneEssai(std::vector<String>& AJournal, String ANom, bool AEchouer = false)
      : TObjetInterfacable(true), FJournal(AJournal), FNom(std::move(ANom)), FEchouer(AEchouer) {}
  void Signaler(const String& ATexte, int32_t& ACompte) override {
    // Noted before the possible exception, so the journal also shows the call that failed.
    FJournal.push_back(FNom + u":" + ATexte);
    ++ACompte;
    if (FEchouer) throw Exception(u"échec de " + FNom);
  }

private:
  std::vector<String>& FJournal;
  String FNom;
  bool FEchouer;
};

TEST(ConcentrateurDInterface, TheRootMethodsAreAnsweredByTheConcentrator) {
  Ref<TConcentrateurDInterface> concentrateur = Creer<TConcentrateurDInterface>(true);
  concentrateur->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  Ref<INotificationEssai> genere = Interroger<INotificationEssai>(concentrateur);
  ASSERT_TRUE(genere);
  EXPECT_EQ(static_cast<IInterface*>(genere.get()), concentrateur->InterfaceGeneree().get());
  EXPECT_EQ(Interroger<IInterface>(genere).get(), concentrateur->CommeIInterface());
  EXPECT_EQ(Interroger<INotificationEssai>(genere), genere);
  EXPECT_FALSE(Interroger<IServiceEssai>(genere));
  // Counting on the generated interface moves the concentrator's own count: a reference to one
  // keeps the other alive.
  const int32_t compte = concentrateur->RefCount();
  EXPECT_EQ(genere->_AddRef(), compte + 1);
  EXPECT_EQ(genere->_Release(), compte);
  // The base concentrator does nothing with the calls.
  String texte = u"x";
  int32_t n = 0;
  genere->Signaler(texte, n);
  EXPECT_EQ(n, 0);
}

TEST(ConcentrateurDInterface, ACallAfterTheConcentratorIsGoneRaisesAndItsInterfaceIsReused) {
  TSingletonInterfacesGenerees::Finaliser();  // none kept by other tests
  // Owned by a single pointer instead of by references, so that reset destroys it at a chosen
  // moment.
  auto concentrateur = CreerPossede<TConcentrateurDInterface>(false);
  concentrateur->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  // The temporary reference is released at the end of this statement and a raw pointer remains. It
  // may still be called after the reset because the singleton keeps the generated interface
  // allocated.
  INotificationEssai* perime = Interroger<INotificationEssai>(concentrateur.get()).get();
  concentrateur.reset();

  int32_t n = 0;
  test::AttendreException([&] { perime->Signaler(u"x", n); }, RS_AccesVTableLiberee);
  void* p = nullptr;
  test::AttendreException([&] { perime->QueryInterface(IInterface::IID, &p); }, RS_AccesVTableLiberee);
  // Reference counting answers 0 instead of raising, unlike the two calls above.
  EXPECT_EQ(perime->_AddRef(), 0);
  EXPECT_EQ(perime->_Release(), 0);

  // A new concentrator of the same interface takes the kept one over.
  Ref<TConcentrateurDInterface> suivant = Creer<TConcentrateurDInterface>(true);
  suivant->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  EXPECT_EQ(Interroger<INotificationEssai>(suivant).get(), perime);
}

TEST(ConcentrateurDInterface, KeptInterfacesAreFreedAfterTenMinutes) {
  // Static, so that the clock lambda can read it without a capture.
  static uint64_t maintenant = 1000;
  DefinirSourceTickCount([] { return maintenant; });
  {
    Ref<TConcentrateurDInterface> concentrateur = Creer<TConcentrateurDInterface>(true);
    concentrateur->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  }
  // One tick past the delay, so the interface has expired whether or not the limit itself counts.
  maintenant += TSingletonInterfacesGenerees::kDelaiConservation + 1;
  // Another interface's allocation frees the expired one, which is then no
  // longer offered (the address sanitiser would catch its reuse).
  DeclarerEssais();
  Ref<TConcentrateurDInterface> autre = Creer<TConcentrateurDInterface>(true);
  autre->DefinirInfoService(InfoServiceInvocable<IServiceEssai>());
  Ref<TConcentrateurDInterface> suivant = Creer<TConcentrateurDInterface>(true);
  suivant->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  String texte = u"x";
  int32_t n = 0;
  // The call has to land on a live interface; n is not checked, since the base concentrator leaves
  // it alone.
  Interroger<INotificationEssai>(suivant)->Signaler(texte, n);
  DefinirSourceTickCount(nullptr);
}

TEST(ConcentrateurDInterface, TheBroadcasterRepeatsEachCallOnEverySubscriberInTurn) {
  std::vector<String> journal;
  Ref<TConcentrateurDiffusion> diffusion = Creer<TConcentrateurDiffusion>(true);
  diffusion->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  Ref<IInterface> a(Creer<TAbonneEssai>(journal, u"a"));
  Ref<IInterface> b(Creer<TAbonneEssai>(journal, u"b"));
  Ref<IInterface> c(Creer<TAbonneEssai>(journal, u"c"));
  EXPECT_TRUE(diffusion->Abonner(a));
  EXPECT_TRUE(diffusion->Abonner(b));
  EXPECT_TRUE(diffusion->Abonner(c));
  // A subscriber is held at most once: adding it again answers false and does not make it receive
  // calls twice.
  EXPECT_FALSE(diffusion->Abonner(b));
  Ref<INotificationEssai> diffuseur = Interroger<INotificationEssai>(diffusion);
  int32_t compte = 0;
  diffuseur->Signaler(u"un", compte);
  EXPECT_EQ(journal, (std::vector<String>{u"a:un", u"b:un", u"c:un"}));
  EXPECT_EQ(compte, 3) << "every subscriber works on the same arguments";

  EXPECT_TRUE(diffusion->Desabonner(b));
  EXPECT_FALSE(diffusion->Desabonner(b));
  journal.clear();
  diffusion->Abonner(Ref<IInterface>(Creer<TAbonneEssai>(journal, u"d", true)));
  // Subscribed again, b goes to the end, so the order is now a, c, d, b. The exception from d
  // stops the round and reaches the caller, hence no b:deux in the journal.
  diffusion->Abonner(b);
  test::AttendreException([&] { diffuseur->Signaler(u"deux", compte); }, u"échec de d");
  EXPECT_EQ(journal, (std::vector<String>{u"a:deux", u"c:deux", u"d:deux"}));

  // A subscriber without the interface.
  Ref<TConcentrateurDiffusion> seul = Creer<TConcentrateurDiffusion>(true);
  seul->DefinirInfoService(InfoServiceInvocable<INotificationEssai>());
  // Abonner accepts an object that lacks the interface; the mismatch comes out as a cast error
  // when a call is broadcast.
  seul->Abonner(Ref<IInterface>(Creer<TServiceEssai>(true)));
  test::AttendreException<EIntfCastError>([&] { Interroger<INotificationEssai>(seul)->Signaler(u"x", compte); },
                                          SIntfCastError);
}

}  // namespace
}  // namespace orv
