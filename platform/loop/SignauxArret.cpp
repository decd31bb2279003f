/*
 * Turns SIGTERM and SIGINT into readable data: both are blocked first, then collected by a
 * signalfd that the owner polls and drains.
 */
#include "platform/loop/SignauxArret.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

sigset_t SignauxArret() {
  sigset_t ensemble;
  sigemptyset(&ensemble);
  sigaddset(&ensemble, SIGTERM);
  sigaddset(&ensemble, SIGINT);
  return ensemble;
}

}  // namespace

void BloquerSignauxArret() {
  const sigset_t ensemble = SignauxArret();
  pthread_sigmask(SIG_BLOCK, &ensemble, nullptr);
}

void DebloquerSignauxArret() {
  const sigset_t ensemble = SignauxArret();
  pthread_sigmask(SIG_UNBLOCK, &ensemble, nullptr);
}

TSignauxArret::TSignauxArret() {
  // Must precede the descriptor's use: an unblocked signal would take its default action instead
  // of waiting to be read.
  BloquerSignauxArret();
  const sigset_t ensemble = SignauxArret();
  FFd = ::signalfd(-1, &ensemble, SFD_NONBLOCK | SFD_CLOEXEC);
  if (FFd < 0) throw EOSError(SysErrorMessage(errno), errno);
}

TSignauxArret::~TSignauxArret() {
  if (FFd >= 0) ::close(FFd);
}

bool TSignauxArret::Lire() {
  // Reads until the non-blocking descriptor is empty, so SIGTERM and SIGINT pending together give
  // one true.
  bool lu = false;
  signalfd_siginfo info;
  while (::read(FFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) lu = true;
  return lu;
}

}  // namespace orv
