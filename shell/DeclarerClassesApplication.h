// Start-up declarations of the application shell: its resource strings, the option sets read at
// start-up, the update service's interfaces, error classes and journal events, declared after those
// of the folders below it (DeclarerClassesSysteme), by the program's start-up and the test programs.
#pragma once

namespace orv {

void DeclarerClassesApplication();

}  // namespace orv
