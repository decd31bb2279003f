// Start-up declarations of the skinned inputs: their resource strings (the
// notices of refused keys). Called once by the program's start-up, after the
// skin layer's.
#pragma once

namespace orv {

void DeclarerChainesSaisies();

}  // namespace orv
