#include "platform/rtl/Processus.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"

extern char** environ;

namespace orv {

namespace {

// Spawns the program; 0 and its pid, or the errno of the failure.
int Demarrer(std::span<const String> AArguments, const posix_spawnattr_t* AAttributs, pid_t& APid) {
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
  return posix_spawnp(&APid, argv[0], nullptr, AAttributs, argv.data(), environ);
}

}  // namespace

int32_t ExecuterEtAttendre(std::span<const String> AArguments) {
  pid_t pid;
  if (Demarrer(AArguments, nullptr, pid) != 0) return -1;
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
  const int code = Demarrer(AArguments, &attributs, pid);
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

}  // namespace orv
