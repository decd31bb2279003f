// Start-up declarations of the results: every result and exception class
// that servers send is entered in the meta-information registry, so that
// the console reads it back with its class; likewise the notification of
// modification commands that servers broadcast.
#pragma once

namespace orv {

void DeclarerClassesResultats();

}  // namespace orv
