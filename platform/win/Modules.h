// Which loaded module (the program or a shared library) holds a code address,
// for the error texts that locate a fault as "module+offset".
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// The file of the module mapped at the address (as the loader knows it) and
// the address the module is loaded at; false when no module holds it.
bool ModuleDeAdresse(const void* AAdresse, String& AFichier, uintptr_t& ABase);

}  // namespace orv
