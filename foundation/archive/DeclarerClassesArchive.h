// Start-up declarations of the archive utilities: the classes of this folder
// that travel by name.
#pragma once

namespace orv {

void DeclarerClassesArchive();

}  // namespace orv
