// The pictures the column chooser draws (the sign of the columns that may group rows and the
// grouping level marks), built into the program and declared at the lists' start-up.
#pragma once

namespace orv {

void DeclarerRessourcesColonnes();

}  // namespace orv
