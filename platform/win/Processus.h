// Starting another program for the user (a comparison tool, a log viewer):
// by an argument vector, never through a shell, without waiting for it.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// AArguments[0] is the program: a path, or a name looked up in PATH. The
// program runs on its own; it is reaped when it ends. 0, or the errno of the
// failure (ENOENT when it cannot be found, EINVAL for an empty vector).
int LancerProgramme(const std::vector<String>& AArguments);

}  // namespace orv
