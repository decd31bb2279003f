/*
 * Moves the calling thread into a new network namespace and sets up its loopback with ip; the
 * destructor returns through the descriptor opened on the first one.
 */
#include "tests/support/EspaceReseauPrive.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

EspaceReseauPrive::EspaceReseauPrive() {
  if (!CommandeDisponible("ip")) return;
  FInitial = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  if (FInitial < 0 || ::unshare(CLONE_NEWNET) != 0) return;
  FActif = true;
  // Only the first command, "link", may turn FPret from false to true; a failure at one step keeps
  // it false through the later ones.
  for (const std::vector<std::string>& commande :
       {std::vector<std::string>{"ip", "link", "set", "lo", "up"},
        std::vector<std::string>{"ip", "route", "add", "224.0.0.0/4", "dev", "lo", "src", "127.0.0.1"},
        std::vector<std::string>{"ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo", "table", "local",
                                 "src", "127.0.0.1"}})
    FPret = Executer(commande) == 0 && (FPret || commande[1] == "link");
}

EspaceReseauPrive::~EspaceReseauPrive() {
  if (FActif) EXPECT_EQ(::setns(FInitial, CLONE_NEWNET), 0);
  if (FInitial >= 0) ::close(FInitial);
}

}  // namespace orv::test
