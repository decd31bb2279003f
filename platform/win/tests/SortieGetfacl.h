// Test helper: the access control list of a file as another reader (getfacl, numeric ids, without
// the comment header) prints it.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace orv::test {

inline std::string SortieGetfacl(std::string AChemin) {
  int tube[2];
  if (pipe(tube) != 0) return "pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::string programme = "getfacl", options = "-pnc";
  char* argv[] = {programme.data(), options.data(), AChemin.data(), nullptr};
  pid_t pid;
  const int r = posix_spawnp(&pid, "getfacl", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string sortie;
  char tampon[512];
  for (ssize_t n; r == 0 && (n = read(tube[0], tampon, sizeof tampon)) > 0;) sortie.append(tampon, static_cast<size_t>(n));
  close(tube[0]);
  if (r != 0) return "getfacl introuvable";
  int statut = 0;
  waitpid(pid, &statut, 0);
  return sortie;
}

}  // namespace orv::test
