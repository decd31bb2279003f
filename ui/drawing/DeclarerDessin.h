// Start-up declarations of the drawing library: its resource strings (the
// names of the colour sets), declared after the foundation's, and the
// pictures built into the program (the shield pictogram). Called once by the
// program's start-up.
#pragma once

namespace orv {

void DeclarerChainesDessin();
void DeclarerRessourcesDessin();

}  // namespace orv
