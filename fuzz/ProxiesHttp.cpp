// Proxy lists and bypass lists of settings and of a browser's preferences: whatever the text,
// reading never crashes, a list written back reads to the same list (less its empty elements), and the bypass rule
// answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/http/ProxyHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeProxiesHttp liste;
  ChaineEnProxiesHttp(texte, liste);
  // An element "=" (no scheme, no address) writes as nothing; an element without scheme whose
  // address holds "=" ("=a=b") does not write back to itself: the text form cannot say it.
  TypeProxiesHttp ecrits;
  bool exact = true;
  for (const TypeProxyHttp& p : liste) {
    if (!p.Adresse.empty() || !p.Protocole.empty()) ecrits.push_back(p);
    if (p.Protocole.empty() && p.Adresse.find(u'=') != String::npos) exact = false;
  }
  TypeProxiesHttp relue;
  ChaineEnProxiesHttp(ProxiesHttpEnChaine(liste), relue);
  if (exact && relue != ecrits) std::abort();
  ProxyPourProtocole(liste, u"https");
  for (StringView hote : {u"intranet", u"www.example.org", u"10.0.0.1", u"[::1]", u""})
    ContournerProxy(texte, hote, 8080);
  return 0;
}
