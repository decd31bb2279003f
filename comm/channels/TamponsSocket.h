// The receive and send buffer sizes of a connected or listening socket (a descriptor).
#pragma once

#include <cstdint>

namespace orv {

// The sizes as they were set; 0 for a size that cannot be read.
void LireTaillesTampons(int ASocket, int32_t& AReception, int32_t& AEmission);
// Sets each size that is greater than 0; raises "Erreur interne (setsockopt, …) : …" when the
// system refuses.
void EcrireTaillesTampons(int ASocket, int32_t AReception, int32_t AEmission);

}  // namespace orv
