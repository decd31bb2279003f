// The header block of an HTTP answer, as a server or a proxy sends it: whatever the bytes,
// reading never crashes and the offered authentication schemes are consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/http/EnTetesReponseHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const TypeEnTetesReponseHttp entetes =
      LireEnTetesReponseHttp(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  uint32_t schemas = 0, premier = 0;
  entetes.SchemasAuthProxy(schemas, premier);
  if ((premier == 0) != (schemas == 0) || (premier & schemas) != premier) std::abort();
  for (uint32_t indice : {1u, 5u, 18u, 19u, 20u, 22u, 33u, 7u}) entetes.ParIndice(indice);
  entetes.Valeur(u"Proxy-Authenticate");
  // The block read again from its own text gives the same fields.
  const String& brut = entetes.Brut;
  std::string octets;
  for (char16_t c : brut) octets += char(c);
  if (LireEnTetesReponseHttp(octets).Champs != entetes.Champs) std::abort();
  return 0;
}
