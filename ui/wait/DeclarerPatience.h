// Start-up declarations of the wait windows: their resource strings, declared
// after the skinned controls', and the frames of the gauge's animations
// (drawn by scripts/generer-images-console.py). Called once by the program's
// start-up.
#pragma once

namespace orv {

void DeclarerChainesPatience();
void DeclarerRessourcesPatience();

}  // namespace orv
