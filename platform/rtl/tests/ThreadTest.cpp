/*
 * Checks events and threads through what a caller can see: wait results, the state a thread leaves
 * once it has ended, and which thread counts as the main one. Both thread classes wait for their
 * own end in their destructors, so the thread is over before their derived part is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/Thread.h"

namespace orv {
namespace {

TEST(TEvent, AutoResetLetsOneWaiterThroughManualResetStaysSet) {
  TEvent automatique;
  automatique.SetEvent();
  // This wait uses up the signal, so the next one times out.
  EXPECT_EQ(automatique.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(automatique.WaitFor(10), TWaitResult::wrTimeout);

  TEvent manuel(true);
  manuel.SetEvent();
  EXPECT_EQ(manuel.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(manuel.WaitFor(0), TWaitResult::wrSignaled);
  manuel.ResetEvent();
  EXPECT_EQ(manuel.WaitFor(0), TWaitResult::wrTimeout);
}

TEST(TEvent, SetFromAnotherThreadEndsAnEndlessWait) {
  TEvent evenement;
  std::thread autre([&] { evenement.SetEvent(); });
  // Either thread may go first: a signal set before the wait is kept until a wait takes it.
  EXPECT_EQ(evenement.WaitFor(), TWaitResult::wrSignaled);
  autre.join();
}

class ThreadQuiEchoue : public TThread {
public:
  std::atomic<bool> Termine{false};
  ~ThreadQuiEchoue() override { WaitFor(); }

protected:
  void Execute() override { throw EConvertError(u"échec du thread"); }
  void DoTerminate() override { Termine = true; }
};

TEST(TThread, ExceptionThatEndsExecuteIsKeptForTheOwner) {
  ThreadQuiEchoue t;
  t.Start();
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  EXPECT_TRUE(t.Termine);
  ASSERT_TRUE(t.FatalException());
  EXPECT_THROW(std::rethrow_exception(t.FatalException()), EConvertError);
  // A thread object runs once: a second Start raises, even after the end.
  EXPECT_THROW(t.Start(), EInvalidOperation);
}

class ThreadQuiReveille : public TThread {
public:
  ~ThreadQuiReveille() override { WaitFor(); }

protected:
  void Execute() override {
    while (!Terminated()) std::this_thread::yield();
    ReveillerControleur();
  }
};

TEST(TThread, DefaultWakeUpGoesToTheMainThreadHookAndTheDestructorStopsTheThread) {
  std::atomic<int> reveils{0};
  DefinirReveilThreadPrincipal([&] { ++reveils; });
  {
    ThreadQuiReveille t;
    t.Start();
    // Ends the loop in Execute; the destructor then waits for the thread, so the hook is called
    // before it is removed below.
    t.Terminate();
  }
  DefinirReveilThreadPrincipal(nullptr);
  EXPECT_EQ(reveils, 1);
  ReveillerThreadPrincipal();  // no hook: nothing happens
}

TEST(TThread, OnlyTheProcesssFirstThreadIsTheMainOne) {
  // The tests run on the program's first thread.
  EXPECT_EQ(GetCurrentThreadId(), MainThreadID());
  // Plain variables are enough, as join orders the thread's writes before the reads below.
  uint32_t autre = 0, principal = 0;
  std::thread([&] {
    autre = GetCurrentThreadId();
    principal = MainThreadID();
  }).join();
  EXPECT_NE(autre, principal);
  EXPECT_EQ(principal, MainThreadID());
  EXPECT_NE(autre, 0u);
}

}  // namespace
}  // namespace orv
