// Sizes written for a 96 pixels-per-inch screen, scaled to the screen the
// windows are shown on.
#pragma once

#include <cstdint>

namespace orv {

// The resolution of the windows: the main form's when the application has
// one (every form follows it), else the screen's.
int32_t DPICourant();
// ALongueur x DPICourant() / 96, truncated.
int32_t AdapterAuDPIEcran(int32_t ALongueur);
// ALongueur x ADpi / 96, truncated.
int32_t EchelleDPI(int32_t ALongueur, int32_t ADpi);

}  // namespace orv
