// Start-up declarations of the system folders: their resource strings (the RS_ constants of
// windows/, crypto/ and threads/) are declared for the program's module after the foundation's
// (DeclarerClassesFondation), so that the resource module carries them and they can be translated.
// Called once by the program's start-up (through DeclarerClassesComm) and by the generator of the
// resource module.
#pragma once

namespace orv {

void DeclarerClassesSysteme();

}  // namespace orv
