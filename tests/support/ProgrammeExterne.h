// Test helper: whether another XML reader (xmllint) accepts a file as
// well-formed.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace orv {

inline bool XmllintAccepte(std::string AFichier) {
  std::string programme = "xmllint", option = "--noout";
  char* argv[] = {programme.data(), option.data(), AFichier.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0) return false;
  int statut = 0;
  waitpid(pid, &statut, 0);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

}  // namespace orv
