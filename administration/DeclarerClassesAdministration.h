// Start-up declarations of the administration folder: the resource strings of its layers, the
// invocable and notification interfaces it declares and the exception classes the servers send back.
// Called once by the program's start-up and by the test programs, after those of the lower folders.
#pragma once

namespace orv {

void DeclarerClassesAdministration();

}  // namespace orv
