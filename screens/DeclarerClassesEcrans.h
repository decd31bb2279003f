// Start-up declarations of the console's screens: their resource strings. Called once by the
// windows' part of the program's start-up, after the skinned controls' and the dialogs'.
#pragma once

namespace orv {

void DeclarerClassesEcrans();

}  // namespace orv
