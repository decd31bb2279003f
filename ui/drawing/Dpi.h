// Sizes written for a 96 pixels-per-inch screen, scaled to the screen the
// windows are shown on.
#pragma once

#include <cstdint>

namespace orv {

// The resolution of the windows: the screen's (every form follows it).
int32_t DPICourant();
// ALongueur x DPICourant() / 96, truncated.
int32_t AdapterAuDPIEcran(int32_t ALongueur);
// ALongueur x ADpi / 96, truncated.
int32_t EchelleDPI(int32_t ALongueur, int32_t ADpi);
// Whether the screen is above 96 pixels per inch.
bool MiseALEchelleActive();
// A length given for the standard font, scaled by the height of "0" in that
// font at the screen's resolution over 14 (its height at 96 DPI) when the
// screen is scaled; unchanged otherwise.
int32_t AdapterALaPolice(int32_t ALongueur);

}  // namespace orv
