/*
 * Lists processes from /proc and follows a chosen one through a process descriptor. The
 * constructor opens the descriptor, the destructor closes it, and waiting and signalling go
 * through it rather than the number. The executable's path is still read by number, so it is
 * returned only if the descriptor then shows the process running. The remaining functions report
 * on the current process.
 */
#include "platform/rtl/ProcessusSysteme.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

// readlink adds no terminator and cuts silently, so a completely filled buffer counts as a
// failure.
std::string LireLien(const std::string& ALien) {
  std::string tampon(PATH_MAX, '\0');
  const ssize_t n = ::readlink(ALien.c_str(), tampon.data(), tampon.size());
  if (n <= 0 || size_t(n) >= tampon.size()) return {};
  tampon.resize(size_t(n));
  return tampon;
}

}  // namespace

std::vector<int> NumerosProcessusSysteme() {
  std::vector<int> numeros;
  DIR* dossier = ::opendir("/proc");
  if (dossier == nullptr) return numeros;
  while (const dirent* entree = ::readdir(dossier)) {
    const char* nom = entree->d_name;
    if (*nom == '\0') continue;
    long valeur = 0;
    bool numerique = true;
    for (const char* c = nom; *c != '\0' && numerique; ++c) {
      // Checked before multiplying: at most 214748363 passes, giving 2147483639 with a final 9,
      // which still fits an int. Names such as "self" stop at their first letter.
      numerique = *c >= '0' && *c <= '9' && valeur < INT_MAX / 10;
      valeur = valeur * 10 + (*c - '0');
    }
    if (numerique && valeur > 0) numeros.push_back(int(valeur));
  }
  ::closedir(dossier);
  return numeros;
}

TProcessusSysteme::TProcessusSysteme(int APid) : FPid(APid) {
  if (APid > 0) FDescripteur = static_cast<int>(::syscall(SYS_pidfd_open, APid, 0));
  // Every failed opening is reduced to -1, the value of a process not followed.
  if (FDescripteur < 0) FDescripteur = -1;
}

TProcessusSysteme::~TProcessusSysteme() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

std::string TProcessusSysteme::CheminExecutable() const {
  if (FDescripteur < 0) return {};
  std::string chemin = LireLien("/proc/" + std::to_string(FPid) + "/exe");
  // Read after the descriptor was opened: still running means the path was this process's.
  if (AttendreFin(0)) return {};
  return chemin;
}

bool TProcessusSysteme::AttendreFin(int64_t ADelaiMs) const {
  if (FDescripteur < 0) return true;
  // The deadline is fixed once, so interrupted waits do not lengthen the delay.
  const uint64_t limite = LireTickCount() + uint64_t(ADelaiMs < 0 ? 0 : ADelaiMs);
  for (;;) {
    pollfd attente{FDescripteur, POLLIN, 0};
    const uint64_t maintenant = LireTickCount();
    // poll takes an int: a delay of 3000000000 ms first waits 2147483647 ms, then loops for the
    // remainder.
    const int reste = maintenant >= limite ? 0 : int(std::min<uint64_t>(limite - maintenant, INT_MAX));
    const int n = ::poll(&attente, 1, reste);
    // A process descriptor becomes readable when its process ends.
    if (n > 0) return true;
    if (n == 0 && reste == 0) return false;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool TProcessusSysteme::Signaler(int ASignal) const {
  if (FDescripteur < 0) return false;
  return ::syscall(SYS_pidfd_send_signal, FDescripteur, ASignal, nullptr, 0) == 0;
}

bool TProcessusSysteme::Terminer(int64_t ADelaiMs) const {
  // The result is ignored because the wait decides. The delay applies after each signal, so 5000
  // can take about ten seconds.
  Signaler(SIGTERM);
  if (AttendreFin(ADelaiMs)) return true;
  Signaler(SIGKILL);
  return AttendreFin(ADelaiMs);
}

int NumeroProcessusCourant() { return int(::getpid()); }

std::string CheminExecutableProcessusCourant() { return LireLien("/proc/self/exe"); }

int NombreDescripteursOuverts() {
  std::error_code erreur;
  int nombre = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", erreur), fin; !erreur && it != fin; it.increment(erreur))
    ++nombre;
  // The folder's own descriptor, open while it is read, is not counted.
  return erreur ? -1 : std::max(0, nombre - 1);
}

int LimiteDescripteursOuverts() {
  rlimit limite{};
  // An unlimited setting is reported as -1, just as a failed query is.
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<int>(std::min<rlim_t>(limite.rlim_cur, 0x7fffffff));
}

}  // namespace orv
