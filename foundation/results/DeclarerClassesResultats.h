// Start-up declarations of the results: every result and exception class
// that servers send is entered in the meta-information registry, so that
// the console reads it back with its class.
#pragma once

namespace orv {

void DeclarerClassesResultats();

}  // namespace orv
