// Start-up declarations of the wait windows: their resource strings, declared
// after the skinned controls'. Called once by the program's start-up.
#pragma once

namespace orv {

void DeclarerChainesPatience();

}  // namespace orv
