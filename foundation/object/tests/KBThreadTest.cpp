/*
 * Checks how a thread and its creator keep step: the creator starts it, then blocks until it
 * signals the end of its initialisation, fails or ends. Other tests cover the finalisers a thread
 * runs as it ends and the wake-up it sends to its controller's wait. ThreadEssai takes its body as
 * a function, so each test writes only what the thread does.
 */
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
  ThreadEssai(std::function<void(ThreadEssai&)> ACorps, const Ref<IReveilThread>& AControle = nullptr)
      : TKBThread(AControle, true), FCorps(std::move(ACorps)) {}
  // Stops and joins here because FCorps is destroyed right after this body, while Execute may
  // still be running it. The test whose thread loops until Terminated relies on this to end.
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
  ThreadEssai t([](ThreadEssai& AMoi) {
    AMoi.SignalerFinInitialisation();
    while (!AMoi.Terminated()) std::this_thread::yield();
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
  ThreadEssai t([](ThreadEssai& AMoi) {
    TClasseFinalisable::EnregistrerFinaliseur<SingletonDeThread>(cfFinalisationThread);
    AMoi.SignalerFinInitialisation();
  });
  t.Start();
  t.AttendreFinInitialisation();
  // The signal is sent before the body ends, so the finalisers may not have run yet when the
  // previous call returns.
  t.WaitFor();
  EXPECT_EQ(gFinalisations, 1);
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);  // this thread's list was not touched
  EXPECT_EQ(gFinalisations, 1);
}

class Fait : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(Fait, TObjetInterfacable, IConditionFinDAttente)
public:
  explicit Fait(std::atomic<bool>& AR) : TObjetInterfacable(true), R(AR) {}
  bool EstAtteinte(bool, bool) override { return R; }
  std::atomic<bool>& R;
};

TEST(KBThread, ThreadWakesItsControllersWait) {
  Ref<TAttenteBloquante> attente = Creer<TAttenteBloquante>();
  std::atomic<bool> resultat{false};
  ThreadEssai t(
      [&](ThreadEssai& AMoi) {
        // Set before the wake-up: in the other order the wait could find the condition still false
        // and, with no period, sleep on.
        resultat = true;
        AMoi.ReveillerControleur();
      },
      attente);
  t.Start();
  // Without a period only the controller's wake-up can end this wait.
  attente->Attendre(Creer<Fait>(resultat), 0);
  EXPECT_TRUE(resultat);
}

}  // namespace
}  // namespace orv
