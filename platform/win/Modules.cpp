/*
 * Asks the dynamic loader which module contains the address, and leaves both outputs untouched
 * when it finds none.
 */
#include "platform/win/Modules.h"

#include <dlfcn.h>

namespace orv {

bool ModuleDeAdresse(const void* AAdresse, String& AFichier, uintptr_t& ABase) {
  Dl_info info{};
  if (AAdresse == nullptr || ::dladdr(AAdresse, &info) == 0 || info.dli_fbase == nullptr) return false;
  AFichier = info.dli_fname ? UTF8ToString(info.dli_fname) : String();
  ABase = reinterpret_cast<uintptr_t>(info.dli_fbase);
  return true;
}

}  // namespace orv
