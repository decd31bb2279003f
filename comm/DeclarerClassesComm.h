// Start-up declarations of the communication layer: every class of the layer that travels by name
// is entered in the meta-information registry here, after the foundation's
// (DeclarerClassesFondation), so that it can be recreated when read, and the resource strings of
// the system's folders and of the layer are declared. Called once by the program's start-up and by
// the test programs.
#pragma once

namespace orv {

void DeclarerClassesComm();

}  // namespace orv
