// Start-up declarations of the console's shell: its resource strings, declared after those of the
// folders below it, by the executable's entry point and the test programs.
#pragma once

namespace orv {

void DeclarerClassesConsole();

}  // namespace orv
