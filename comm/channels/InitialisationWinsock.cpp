/*
 * An atomic exchange lets one caller register the finaliser, even among concurrent calls, until
 * Finaliser clears the flag.
 */
#include "comm/channels/InitialisationWinsock.h"

namespace orv {

void TSingletonInitialisationWinsock::Initialiser() {
  if (!FInitialise.exchange(true)) EnregistrerFinaliseur<TSingletonInitialisationWinsock>(cfFinalisationPrecoce);
}

void TSingletonInitialisationWinsock::Finaliser() { FInitialise.store(false); }

}  // namespace orv
