/*
 * Runs a TThread's Execute on a std::thread and wakes the main thread through one registered
 * function. Executer keeps the first exception of Execute or DoTerminate in FFatalException, and
 * sets FFinished last, once the thread has left the list of those that may be frozen.
 */
#include "platform/rtl/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <mutex>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SuspensionThreads.h"

namespace orv {

namespace {

std::mutex gVerrouReveil;
std::function<void()> gReveil;

}  // namespace

uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(::gettid()); }

// The main thread's identifier is the process's.
uint32_t MainThreadID() { return static_cast<uint32_t>(::getpid()); }

void NommerThreadCourant(StringView ANom) {
  constexpr size_t kOctetsMax = 15;  // the kernel's limit, without the final NUL
  std::string nom = UTF8Encode(ANom);
  if (nom.size() > kOctetsMax) {
    // Fourteen ASCII letters then "é" make 16 bytes: byte 15 is a continuation, so the cut moves
    // back to 14.
    size_t fin = kOctetsMax;
    // Never half a character: back up over continuation bytes.
    while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
    nom.resize(fin);
  }
  ::pthread_setname_np(::pthread_self(), nom.c_str());
}

void DefinirReveilThreadPrincipal(std::function<void()> AReveil) {
  std::lock_guard verrou(gVerrouReveil);
  gReveil = std::move(AReveil);
}

// The function runs with the lock held, so it must not call this one or
// DefinirReveilThreadPrincipal, which would deadlock.
void ReveillerThreadPrincipal() {
  std::lock_guard verrou(gVerrouReveil);
  if (gReveil) gReveil();
}

TThread::TThread() = default;

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  if (FThread.joinable() || Finished()) throw EInvalidOperation(u"Le thread est déjà démarré");
  FThread = std::thread([this] { Executer(); });
}

void TThread::WaitFor() {
  // A thread cannot join itself, so a call from its own code returns at once.
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TThread::ReveillerControleur() { ReveillerThreadPrincipal(); }

void TThread::Executer() {
  // A developer's break-point dialog may freeze it while Execute runs.
  InscrireThreadSuspendable();
  try {
    Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  DesinscrireThreadSuspendable();
  FFinished.store(true, std::memory_order_release);
}

}  // namespace orv
