// Start-up of the communication module, once per process, before the first socket operation.
// The system needs no start-up here: the class keeps the process-wide flag that tells the module
// was started, and registers its finaliser with the early finalisation of the application, which
// clears the flag. Every socket operation of the network utilities calls Initialiser first.
#pragma once

#include <atomic>

#include "foundation/object/ClasseFinalisable.h"

namespace orv {

class TSingletonInitialisationWinsock : public TClasseFinalisable {
public:
  // Sets the flag and registers the finaliser the first time; never fails. May be called from any
  // thread.
  static void Initialiser();
  static void Finaliser();
  static bool EstInitialise() { return FInitialise.load(); }

private:
  static inline std::atomic<bool> FInitialise{false};
};

}  // namespace orv
