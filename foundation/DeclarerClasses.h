// Start-up declarations of the foundation library: every class, data kind and
// interface that travels by name is entered in the meta-information registry
// here, in a fixed order, before anything is read. Called once by the
// program's start-up and by the test programs; calling it again (after the
// finalisers have emptied the registry) declares everything anew.
#pragma once

namespace orv {

void DeclarerClassesFondation();

}  // namespace orv
