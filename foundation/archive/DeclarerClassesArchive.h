// Start-up declarations of the time, number and archive utilities: the
// classes of this folder that travel by name.
#pragma once

namespace orv {

void DeclarerClassesTemps();

}  // namespace orv
