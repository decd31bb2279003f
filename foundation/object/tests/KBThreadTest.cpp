#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/KBThread.h"

namespace orv {
namespace {

class ThreadEssai : public TKBThread {
public:
  ThreadEssai(std::function<void(ThreadEssai&)> corps, const Ref<IReveilThread>& controle = nullptr)
      : TKBThread(controle, true), FCorps(std::move(corps)) {}
  ~ThreadEssai() override {
    Terminate();
    WaitFor();
  }
  using TKBThread::SignalerFinInitialisation;

protected:
  void Execute() override { FCorps(*this); }

private:
  std::function<void(ThreadEssai&)> FCorps;
};

TEST(KBThread, ThreadThatFailsBeforeSignallingMakesItsCreatorRaiseItsException) {
  ThreadEssai t([](ThreadEssai&) { throw EConvertError(u"configuration illisible"); });
  t.Start();
  try {
    t.AttendreFinInitialisation();
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"configuration illisible");
  }
}

TEST(KBThread, ReadyThreadLetsItsCreatorGoOnWhileItRuns) {
  ThreadEssai t([](ThreadEssai& moi) {
    moi.SignalerFinInitialisation();
    while (!moi.Terminated()) std::this_thread::yield();
  });
  t.Start();
  t.AttendreFinInitialisation();
  EXPECT_FALSE(t.Finished());
}

TEST(KBThread, ThreadThatEndsWithoutSignallingIsAnInternalError) {
  ThreadEssai t([](ThreadEssai&) {});
  t.Start();
  EXPECT_THROW(t.AttendreFinInitialisation(), Exception);
}

std::atomic<int> gFinalisations{0};
struct SingletonDeThread {
  static void Finaliser() { ++gFinalisations; }
};

TEST(KBThread, PerThreadFinalisersRunAsTheThreadsLastStep) {
  gFinalisations = 0;
  ThreadEssai t([](ThreadEssai& moi) {
    TClasseFinalisable::EnregistrerFinaliseur<SingletonDeThread>(cfFinalisationThread);
    moi.SignalerFinInitialisation();
  });
  t.Start();
  t.AttendreFinInitialisation();
  t.WaitFor();
  EXPECT_EQ(gFinalisations, 1);
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);  // this thread's list was not touched
  EXPECT_EQ(gFinalisations, 1);
}

class Fait : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(Fait, TObjetInterfacable, IConditionFinDAttente)
public:
  explicit Fait(std::atomic<bool>& r) : TObjetInterfacable(true), R(r) {}
  bool EstAtteinte(bool, bool) override { return R; }
  std::atomic<bool>& R;
};

TEST(KBThread, ThreadWakesItsControllersWait) {
  Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
  std::atomic<bool> resultat{false};
  ThreadEssai t(
      [&](ThreadEssai& moi) {
        resultat = true;
        moi.ReveillerControleur();
      },
      attente);
  t.Start();
  // Without a period only the controller's wake-up can end this wait.
  attente->Attendre(Creer<Fait>(resultat), 0);
  EXPECT_TRUE(resultat);
}

}  // namespace
}  // namespace orv
