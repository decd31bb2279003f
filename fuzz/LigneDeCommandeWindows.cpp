// Command lines cut by the Windows rules (the parameters given to a started program, the first
// start's command line): whatever the text, cutting never crashes, and the arguments quoted back
// and joined cut again to the same arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/windows/LigneDeCommandeWindows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  const std::vector<String> arguments = DecouperLigneDeCommandeWindows(texte);
  String ligne;
  for (const String& a : arguments) ligne += CiterArgumentWindows(a) + u" ";
  if (DecouperLigneDeCommandeWindows(ligne) != arguments) std::abort();
  return 0;
}
