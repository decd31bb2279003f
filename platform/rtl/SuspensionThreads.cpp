#include "platform/rtl/SuspensionThreads.h"

#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace orv {

namespace {

// What a listed thread is doing, as the freezer and the thread's handler
// agree on it with compare-and-swap: the freezer asks, the handler answers by
// stopping, the freezer lets it go.
enum : int { kLibre = 0, kDemande = 1, kArrete = 2 };

struct Place {
  std::atomic<pid_t> Tid{0};
  std::atomic<int> Etat{kLibre};
  sem_t Arret;    // posted by the handler once stopped
  sem_t Reprise;  // posted by the freezer to let it go
};

constexpr int kNombrePlaces = 256;
Place gPlaces[kNombrePlaces];
std::once_flag gPreparation;
// Held while places are taken or left and while the freezer signals, so that
// a thread leaving the list is never signalled after it left.
std::mutex gVerrou;

int SignalArret() { return SIGRTMIN + 4; }

pid_t TidCourant() noexcept { return static_cast<pid_t>(::syscall(SYS_gettid)); }

void Arreter(int) {
  const int erreur = errno;
  const pid_t moi = TidCourant();
  for (Place& p : gPlaces) {
    if (p.Tid.load(std::memory_order_acquire) != moi) continue;
    int attendu = kDemande;
    // A signal that arrives after the freezer gave up (the thread had it
    // blocked) finds no request and changes nothing.
    if (p.Etat.compare_exchange_strong(attendu, kArrete)) {
      ::sem_post(&p.Arret);
      while (::sem_wait(&p.Reprise) != 0 && errno == EINTR) {
      }
    }
    break;
  }
  errno = erreur;
}

void Preparer() {
  for (Place& p : gPlaces) {
    ::sem_init(&p.Arret, 0, 0);
    ::sem_init(&p.Reprise, 0, 0);
  }
  struct sigaction action {};
  action.sa_handler = &Arreter;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SignalArret(), &action, nullptr);
}

// Waits for the thread of a place to stop; false when it did not within the
// deadline, the request then withdrawn.
bool AttendreArret(Place& AP, const timespec& AEcheance) {
  for (;;) {
    if (::sem_clockwait(&AP.Arret, CLOCK_MONOTONIC, &AEcheance) == 0) return true;
    if (errno != EINTR) break;
  }
  int attendu = kDemande;
  if (AP.Etat.compare_exchange_strong(attendu, kLibre)) return false;
  // It stopped just now: its handler posts right after taking the request.
  while (::sem_wait(&AP.Arret) != 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

bool InscrireThreadSuspendable() noexcept {
  std::call_once(gPreparation, Preparer);
  const pid_t moi = TidCourant();
  std::lock_guard verrou(gVerrou);
  for (Place& p : gPlaces) {
    if (p.Tid.load(std::memory_order_relaxed) != 0) continue;
    p.Etat.store(kLibre);
    p.Tid.store(moi, std::memory_order_release);
    return true;
  }
  return false;
}

void DesinscrireThreadSuspendable() noexcept {
  const pid_t moi = TidCourant();
  std::lock_guard verrou(gVerrou);
  for (Place& p : gPlaces)
    if (p.Tid.load(std::memory_order_relaxed) == moi) p.Tid.store(0, std::memory_order_release);
}

std::vector<uint32_t> ThreadsDuProcessus() {
  std::vector<uint32_t> threads;
  std::error_code erreur;
  for (std::filesystem::directory_iterator it("/proc/self/task", erreur), fin; !erreur && it != fin;
       it.increment(erreur)) {
    const std::string nom = it->path().filename().string();
    if (nom.empty() || nom.find_first_not_of("0123456789") != std::string::npos) continue;
    threads.push_back(static_cast<uint32_t>(std::stoul(nom)));
  }
  std::sort(threads.begin(), threads.end());
  return threads;
}

std::vector<uint32_t> SuspendreThreadsInscrits(int32_t ADelaiMs) {
  std::call_once(gPreparation, Preparer);
  std::vector<uint32_t> arretes;
  const pid_t moi = TidCourant();
  const pid_t processus = ::getpid();
  std::lock_guard verrou(gVerrou);
  std::vector<Place*> demandes;
  for (Place& p : gPlaces) {
    const pid_t tid = p.Tid.load(std::memory_order_acquire);
    if (tid == 0 || tid == moi) continue;
    p.Etat.store(kDemande);
    if (::syscall(SYS_tgkill, processus, tid, SignalArret()) == 0)
      demandes.push_back(&p);
    else
      p.Etat.store(kLibre);
  }
  timespec echeance{};
  ::clock_gettime(CLOCK_MONOTONIC, &echeance);
  const int64_t delai = std::max<int32_t>(ADelaiMs, 0);
  echeance.tv_sec += static_cast<time_t>(delai / 1000);
  echeance.tv_nsec += static_cast<long>((delai % 1000) * 1000000);
  if (echeance.tv_nsec >= 1000000000) {
    echeance.tv_sec += 1;
    echeance.tv_nsec -= 1000000000;
  }
  for (Place* p : demandes)
    if (AttendreArret(*p, echeance)) arretes.push_back(static_cast<uint32_t>(p->Tid.load()));
  return arretes;
}

void ReprendreThreads(const std::vector<uint32_t>& AThreads) noexcept {
  for (const uint32_t tid : AThreads) {
    for (Place& p : gPlaces) {
      if (static_cast<uint32_t>(p.Tid.load(std::memory_order_acquire)) != tid) continue;
      int attendu = kArrete;
      if (p.Etat.compare_exchange_strong(attendu, kLibre)) ::sem_post(&p.Reprise);
      break;
    }
  }
}

}  // namespace orv
