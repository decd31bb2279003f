#include "platform/win/PortTerminaison.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

static_assert(kPretLecture == EPOLLIN && kPretEcriture == EPOLLOUT && kPretErreur == EPOLLERR &&
              kPretFermeture == EPOLLHUP);

TPortTerminaison::~TPortTerminaison() {
  if (FReveil >= 0) close(FReveil);
  if (FEpoll >= 0) close(FEpoll);
}

int TPortTerminaison::Creer() {
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  if (FEpoll < 0) return errno;
  FReveil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FReveil < 0) {
    int code = errno;
    close(FEpoll);
    FEpoll = -1;
    return code;
  }
  epoll_event ev{};
  // Edge-triggered: every write is reported once and the counter is never read back (it would
  // take 2^64 wake-ups to fill it), which spares a read for each wake-up.
  ev.events = EPOLLIN | EPOLLET;
  ev.data.fd = FReveil;
  if (epoll_ctl(FEpoll, EPOLL_CTL_ADD, FReveil, &ev) != 0) return errno;
  return 0;
}

int TPortTerminaison::Surveiller(int ADescripteur, uint32_t AEvenements, bool ADejaSurveille) {
  if (AEvenements == 0) {
    if (epoll_ctl(FEpoll, EPOLL_CTL_DEL, ADescripteur, nullptr) != 0 && errno != ENOENT && errno != EBADF) return errno;
    return 0;
  }
  epoll_event ev{};
  ev.events = AEvenements;
  ev.data.fd = ADescripteur;
  if (ADejaSurveille && epoll_ctl(FEpoll, EPOLL_CTL_MOD, ADescripteur, &ev) == 0) return 0;
  // A descriptor closed and reopened under the same number left the set on its own.
  if (epoll_ctl(FEpoll, EPOLL_CTL_ADD, ADescripteur, &ev) == 0) return 0;
  if (errno == EEXIST && epoll_ctl(FEpoll, EPOLL_CTL_MOD, ADescripteur, &ev) == 0) return 0;
  return errno;
}

int TPortTerminaison::Attendre(int AAttenteMs, std::vector<TEvenementPret>& AEvenements, bool& AReveil) {
  AEvenements.clear();
  AReveil = false;
  epoll_event evs[64];
  int n = epoll_wait(FEpoll, evs, 64, AAttenteMs < 0 ? -1 : AAttenteMs);
  if (n < 0) return errno;
  for (int i = 0; i < n; ++i) {
    if (evs[i].data.fd == FReveil) {
      AReveil = true;
    } else {
      AEvenements.push_back({evs[i].data.fd, evs[i].events});
    }
  }
  return 0;
}

void TPortTerminaison::Reveiller() {
  uint64_t un = 1;
  // A full counter already wakes the waiter.
  [[maybe_unused]] ssize_t n = write(FReveil, &un, sizeof un);
}

int CreerMinuterie(int AAttenteMs, int& ADescripteur) {
  ADescripteur = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (ADescripteur < 0) return errno;
  itimerspec echeance{};
  // A zero value would disarm the timer: the shortest wait is one nanosecond.
  echeance.it_value.tv_sec = AAttenteMs / 1000;
  echeance.it_value.tv_nsec = AAttenteMs > 0 ? static_cast<long>(AAttenteMs % 1000) * 1000000 : 1;
  if (timerfd_settime(ADescripteur, 0, &echeance, nullptr) != 0) {
    int code = errno;
    close(ADescripteur);
    ADescripteur = -1;
    return code;
  }
  return 0;
}

int LireMinuterie(int ADescripteur) {
  uint64_t expirations = 0;
  if (read(ADescripteur, &expirations, sizeof expirations) < 0) return errno;
  return 0;
}

void FermerMinuterie(int ADescripteur) {
  if (ADescripteur >= 0) close(ADescripteur);
}

}  // namespace orv
