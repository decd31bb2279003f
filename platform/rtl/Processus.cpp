#include "platform/rtl/Processus.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace orv {

int32_t ExecuterEtAttendre(std::span<const String> AArguments) {
  if (AArguments.empty()) return -1;
  std::vector<std::string> arguments;
  arguments.reserve(AArguments.size());
  for (const String& a : AArguments) arguments.push_back(UTF8Encode(a));
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int statut = 0;
  while (waitpid(pid, &statut, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

}  // namespace orv
