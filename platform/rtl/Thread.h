// Worker threads: an object whose Execute runs on a thread of its own, created
// suspended and started by its owner. The exception that ends Execute is kept
// for the owner (FatalException). A thread wakes the main thread's message
// loop through ReveillerControleur when it has something for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

#include "platform/rtl/String.h"

namespace orv {

class TThread {
public:
  TThread();
  // Asks a running thread to end and waits for it. Subclasses whose Execute
  // uses their own fields call Terminate and WaitFor in their destructor.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Raises EInvalidOperation when already started.
  void Start();
  void Terminate() { FTerminated.store(true, std::memory_order_release); }
  bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
  // Waits until the thread has ended (returns at once when never started).
  void WaitFor();
  bool Finished() const { return FFinished.load(std::memory_order_acquire); }
  // The exception that ended Execute (or DoTerminate), null when none; read it
  // after the thread has ended.
  std::exception_ptr FatalException() const { return FFatalException; }

  // Wakes the main thread's loop; by default through the process-wide hook.
  virtual void ReveillerControleur();

protected:
  virtual void Execute() = 0;
  // Runs on the thread after Execute, also when Execute raised.
  virtual void DoTerminate() {}

private:
  void Executer();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::exception_ptr FFatalException;
};

// The system's identifier of the calling thread, and that of the process's
// main thread (the one that started the program), as traces and the checks
// "only on the main thread" compare them.
uint32_t GetCurrentThreadId();
uint32_t MainThreadID();

// Names the calling thread for debuggers and process lists. The system keeps
// the first 15 bytes of its UTF-8 form (cut between characters).
void NommerThreadCourant(StringView ANom);

// The main thread's wake-up hook, installed by whoever runs the main loop;
// callable from any thread (does nothing until installed).
void DefinirReveilThreadPrincipal(std::function<void()> AReveil);
void ReveillerThreadPrincipal();

}  // namespace orv
