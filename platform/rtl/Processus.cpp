#include "platform/rtl/Processus.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"

extern char** environ;

namespace orv {

namespace {

// The waitid selector of a process descriptor (Linux 5.4), which the C library's
// headers of this system do not name yet.
constexpr idtype_t P_DESCRIPTEUR = static_cast<idtype_t>(3);

// Process descriptors through the system calls themselves: this C library's wrappers are
// declared without C linkage.
int OuvrirDescripteurProcessus(pid_t APid) { return static_cast<int>(syscall(SYS_pidfd_open, APid, 0)); }
int EnvoyerSignal(int AProcessus, int ASignal) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, AProcessus, ASignal, nullptr, 0));
}

// Spawns the program; 0 and its pid, or the errno of the failure.
int Demarrer(std::span<const String> AArguments, const posix_spawnattr_t* AAttributs, StringView ADossier,
             pid_t& APid) {
  if (AArguments.empty() || AArguments.front().empty()) return EINVAL;
  std::vector<std::string> arguments;
  arguments.reserve(AArguments.size());
  for (const String& a : AArguments) {
    arguments.push_back(UTF8Encode(a));
    if (arguments.back().find('\0') != std::string::npos) return EINVAL;
  }
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (ADossier.empty()) return posix_spawnp(&APid, argv[0], nullptr, AAttributs, argv.data(), environ);

  const std::string dossier = UTF8Encode(ADossier);
  if (dossier.find('\0') != std::string::npos) return EINVAL;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int code = posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  if (code == 0) code = posix_spawnp(&APid, argv[0], &actions, AAttributs, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return code;
}

int32_t CodeDeSortie(const siginfo_t& AInfo) {
  if (AInfo.si_code == CLD_EXITED) return AInfo.si_status;
  return 128 + AInfo.si_status;  // killed or dumped: the signal number
}

// Waits (blocking or not) for the end of the process; 1 ended, 0 running, -1 gone already.
int Recolter(int AProcessus, bool ABloquant, int32_t& ACode) {
  siginfo_t info{};
  for (;;) {
    if (waitid(P_DESCRIPTEUR, static_cast<id_t>(AProcessus), &info, WEXITED | (ABloquant ? 0 : WNOHANG)) == 0)
      break;
    if (errno != EINTR) return -1;
  }
  if (info.si_pid == 0) return 0;
  ACode = CodeDeSortie(info);
  return 1;
}

}  // namespace

int32_t ExecuterEtAttendre(std::span<const String> AArguments) {
  pid_t pid;
  if (Demarrer(AArguments, nullptr, {}, pid) != 0) return -1;
  int statut = 0;
  while (waitpid(pid, &statut, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

void LancerProgramme(std::span<const String> AArguments) {
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  // Its own process group: a Ctrl+C in the console's terminal does not reach it.
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributs, 0);
  pid_t pid = 0;
  const int code = Demarrer(AArguments, &attributs, {}, pid);
  posix_spawnattr_destroy(&attributs);
  if (code != 0)
    RaiseOSError(code, AArguments.empty() || AArguments.front().empty() ? StringView(u"posix_spawn")
                                                                         : StringView(AArguments.front()));
  std::thread([pid] {
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

int DemarrerProcessus(std::span<const String> AArguments, StringView ADossier, int& AProcessus) {
  pid_t pid = 0;
  const int code = Demarrer(AArguments, nullptr, ADossier, pid);
  if (code != 0) return code;
  // Our own child, not yet waited for: its pid cannot name another process here.
  const int descripteur = OuvrirDescripteurProcessus(pid);
  if (descripteur < 0) {
    const int erreur = errno;
    kill(pid, SIGKILL);
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return erreur;
  }
  AProcessus = descripteur;
  return 0;
}

bool ProcessusTermine(int AProcessus, int32_t& ACode) {
  const int etat = Recolter(AProcessus, false, ACode);
  if (etat < 0) ACode = -1;
  return etat != 0;
}

bool AttendreFinProcessus(int AProcessus, int64_t ADelaiMs, int32_t& ACode) {
  using Horloge = std::chrono::steady_clock;
  const auto fin = Horloge::now() + std::chrono::milliseconds(std::max<int64_t>(ADelaiMs, 0));
  for (;;) {
    int attente = -1;
    if (ADelaiMs > 0) {
      const auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - Horloge::now()).count();
      attente = static_cast<int>(std::clamp<int64_t>(reste, 0, INT_MAX));
    }
    pollfd p{AProcessus, POLLIN, 0};
    const int n = poll(&p, 1, attente);
    if (n > 0) break;
    if (n == 0) return false;
    if (errno != EINTR) break;  // not a process descriptor: let waitid say so
  }
  const int etat = Recolter(AProcessus, true, ACode);
  if (etat < 0) ACode = -1;
  return true;
}

void TerminerProcessus(int AProcessus) {
  EnvoyerSignal(AProcessus, SIGKILL);
  int32_t code = 0;
  Recolter(AProcessus, true, code);
}

void AbandonnerProcessus(int AProcessus) {
  std::thread([AProcessus] {
    int32_t code = 0;
    Recolter(AProcessus, true, code);
    close(AProcessus);
  }).detach();
}

bool EstFichierExecutable(StringView AChemin) {
  const std::string chemin = UTF8Encode(AChemin);
  if (chemin.empty() || chemin.find('\0') != std::string::npos) return false;
  struct stat s{};
  return stat(chemin.c_str(), &s) == 0 && S_ISREG(s.st_mode) && access(chemin.c_str(), X_OK) == 0;
}

}  // namespace orv
