// Fuzz target of the JSON reader (web services, journals, settings): a
// document that parses is written back; that text parses into an equal
// document and is written identical.
#include <nlohmann/json.hpp>

#include "fuzz/Commun.h"
#include "platform/rtl/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  std::unique_ptr<TJSONValue> valeur = ParserJSON(Texte(AOctets, ATaille));
  if (!valeur) return 0;
  const std::string texte = JSONEnTexteUtf8(*valeur);
  std::unique_ptr<TJSONValue> relue = ParserJSON(texte);
  ORV_FUZZ_VERIFIER(relue);
  ORV_FUZZ_VERIFIER(JSONEnTexteUtf8(*relue) == texte);
  return 0;
}
