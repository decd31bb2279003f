// Start-up declarations of the spell checking: its resource strings. Called once by the program's
// start-up, after the small dialogs'.
#pragma once

namespace orv {

void DeclarerChainesOrthographe();

}  // namespace orv
