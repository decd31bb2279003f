/*
 * Starts a program from UTF-8 copies of its arguments and leaves a detached thread to wait for the
 * child, so that it does not remain a zombie.
 */
#include "platform/win/Processus.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace orv {

int LancerProgramme(const std::vector<String>& AArguments) {
  if (AArguments.empty() || AArguments.front().empty()) return EINVAL;
  std::vector<std::string> textes;
  textes.reserve(AArguments.size());
  for (const String& a : AArguments) {
    textes.push_back(UTF8Encode(a));
    // argv holds C strings: a zero inside an argument would silently cut it short.
    if (textes.back().find('\0') != std::string::npos) return EINVAL;
  }
  std::vector<char*> argv;
  // The pointers are taken once textes has stopped growing, since moving a string could invalidate
  // its data.
  for (std::string& t : textes) argv.push_back(t.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  // Its own process group: a Ctrl+C in the console's terminal does not reach it.
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributs, 0);
  pid_t pid = 0;
  const int code = posix_spawnp(&pid, argv[0], nullptr, &attributs, argv.data(), environ);
  posix_spawnattr_destroy(&attributs);
  if (code != 0) return code;
  std::thread([pid] {
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // namespace orv
