// Start-up declarations of the system folders: their resource strings (the RS_ constants of
// windows/, crypto/ and threads/) are declared for the program's module after the foundation's
// (DeclarerClassesFondation), so that the resource module carries them and they can be translated,
// and every class of the folders that travels by name is entered in the meta-information registry,
// so that it can be recreated when read. Called once by the program's start-up (through
// DeclarerClassesComm), by the test programs and by the generator of the resource module.
#pragma once

namespace orv {

void DeclarerClassesSysteme();

}  // namespace orv
