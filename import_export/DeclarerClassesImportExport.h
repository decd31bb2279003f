// Start-up declarations of the import and export folder: the resource strings of its layers,
// entered after those of the lower folders. Called once by the program's start-up and by the test
// programs.
#pragma once

namespace orv {

void DeclarerClassesImportExport();

}  // namespace orv
