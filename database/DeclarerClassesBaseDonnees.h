// Start-up declarations of the database engine: the resource strings of its layers, and every
// class of the engine that travels by name, entered in the meta-information registry after those
// of the lower folders (DeclarerClassesFondation, DeclarerClassesComm). Called once by the
// program's start-up and by the test programs.
#pragma once

namespace orv {

void DeclarerClassesBaseDonnees();

}  // namespace orv
