/*
 * Clears three file capabilities from the calling thread's effective set and raises them again on
 * destruction, which must therefore happen on the same thread.
 */
#include "tests/support/DroitsFichiersStricts.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::test {

namespace {

// The capabilities that bypass file modes and ownership.
constexpr unsigned kContournements = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool LireCapacites(__user_cap_header_struct& AEntete, __user_cap_data_struct (&ADonnees)[2]) {
  // Version 3 splits each set into two 32-bit words, hence the array of two; pid 0 means the
  // calling thread.
  AEntete = {_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &AEntete, ADonnees) == 0;
}

}  // namespace

TDroitsFichiersStricts::TDroitsFichiersStricts() {
  __user_cap_header_struct entete{};
  __user_cap_data_struct donnees[2]{};
  if (!LireCapacites(entete, donnees) || (donnees[0].effective & kContournements) == 0) return;
  donnees[0].effective &= ~kContournements;
  FRetires = syscall(SYS_capset, &entete, donnees) == 0;
}

TDroitsFichiersStricts::~TDroitsFichiersStricts() {
  if (!FRetires) return;
  __user_cap_header_struct entete{};
  __user_cap_data_struct donnees[2]{};
  if (!LireCapacites(entete, donnees)) return;
  // The permitted set was left alone, which is what lets the thread raise these bits again.
  donnees[0].effective |= donnees[0].permitted & kContournements;
  syscall(SYS_capset, &entete, donnees);
}

}  // namespace orv::test
