#include "foundation/properties/Debogage.h"

#include <csignal>

namespace orv {

void TracerInitialisationModule(StringView) {}

// Kept out of line so that a breakpoint can be set on it.
[[gnu::noinline]] void PointDArretDebogage() { asm volatile(""); }

void ArretDebogueur() { std::raise(SIGTRAP); }

}  // namespace orv
