// Unit files read back by the service control (any file the manager names): whatever the bytes,
// reading the lines and the description never crashes, and every command word read is written
// back by the quoting (or refused for a control character) to a text that splits to the same word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/win/UnitesSystemd.h"
#include "system/windows/ServicesNT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const std::string_view contenu(reinterpret_cast<const char*>(AOctets), ATaille);
  (void)DescriptionDansUniteServiceNT(contenu);
  for (const auto& [cle, valeur] : LireLignesUnite(contenu)) {
    const auto mots = DecouperMotsUnite(valeur);
    if (!mots) continue;
    for (const std::string& mot : *mots) {
      const auto cite = CiterMotUnite(mot);
      if (!cite) continue;
      const auto relu = DecouperMotsUnite(*cite);
      if (!relu || relu->size() != 1 || relu->front() != mot) std::abort();
    }
  }
  return 0;
}
