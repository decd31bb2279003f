// Start-up declarations of the skinned controls: their resource strings (the
// title panel's hints, the security link's caption), declared after the skin
// layer's. Called once by the
// program's start-up.
#pragma once

namespace orv {

void DeclarerChainesControles();

}  // namespace orv
