// URLs of settings, of the proxy configuration and of a server's answers: whatever the text,
// splitting never crashes, and a URL that splits is built again into a text that splits to the
// same host, port and scheme.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/http/UrlDecomposee.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(texte)) return 0;
  if (url.Https && url.Protocole != u"https") std::abort();
  url.Protocole.clear();
  String refaite;
  if (!url.TryGetUrlComplete(refaite)) return 0;
  TypeUrlDecomposee relue;
  if (!relue.TrySetUrlComplete(refaite)) std::abort();
  if (relue.NomServeur != url.NomServeur || relue.PortTcp != url.PortTcp || relue.Https != url.Https) std::abort();
  url.AuthentificationBasique();
  return 0;
}
