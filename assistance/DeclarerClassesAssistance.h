// Start-up declarations of the assistance folder: its services registered in
// the application's extension dictionary. Called once by the program's
// start-up (GUI thread) and by the test programs.
#pragma once

namespace orv {

void DeclarerClassesAssistance();

}  // namespace orv
