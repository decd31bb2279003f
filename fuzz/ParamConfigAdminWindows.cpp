// The Windows-configuration request read from the command line of an elevated start: whatever
// the bytes, reading never crashes and only raises the console's exceptions, and a request it
// accepts writes to a text that reads back to the same request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/windows/ParamConfigAdminWindows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeParamConfigAdminWindows param;
  try {
    param = ParamConfigAdminWindowsDepuisTexte(texte);
  } catch (const Exception&) {
    return 0;
  }
  try {
    if (!(ParamConfigAdminWindowsDepuisTexte(ParamConfigAdminWindowsEnTexte(param)) == param)) std::abort();
  } catch (const Exception&) {
    std::abort();
  }
  return 0;
}
