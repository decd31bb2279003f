// Start-up declarations of printing: the folder's resource strings. Called once by the program's
// start-up and by the test programs.
#pragma once

namespace orv {

void DeclarerClassesImpression();

}  // namespace orv
