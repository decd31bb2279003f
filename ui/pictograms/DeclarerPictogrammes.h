// Start-up of the pictograms: the font file built into the program (RCDATA "PIKTFONT", a TrueType
// font of family "Pikt-Font", generated at build time from police/Pictogrammes.txt) and the code
// list the trace of drawn pictograms names glyphs by. Called once by the program's start-up, on the
// GUI thread, after DeclarerChainesDessin; calling it again does nothing more.
#pragma once

#include "foundation/properties/PiktFontCodes.h"

namespace orv {

void DeclarerPictogrammes();

// The code list built by DeclarerPictogrammes, kept until the program ends; nil before.
const TypeListeCodesPikt* ListeCodesPikt();

}  // namespace orv
