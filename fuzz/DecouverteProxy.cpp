// What the proxy discovery reads from outside: a Firefox preference file, the user's proxy
// environment values, a proxy script's answer and a resolver's search domain. Whatever the bytes,
// reading never crashes, and what it gives holds no empty element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/proxyconfig/DecouverteProxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  const auto verifier = [](const TypeParamProxyNavigateur& AParam) {
    for (const auto* liste : {&AParam.UrlConfig, &AParam.Proxies, &AParam.Exceptions})
      for (const String& valeur : *liste)
        if (valeur.empty()) std::abort();
  };
  verifier(ExtraireParamProxyFirefox(texte));
  const size_t tiers = texte.size() / 3;
  verifier(ExtraireParamProxyEnvironnement(StringView(texte).substr(0, tiers), StringView(texte).substr(tiers, tiers),
                                           StringView(texte).substr(2 * tiers)));
  const String proxies = ReponseScriptEnProxies(texte);
  if (!proxies.empty() && (proxies.front() == u';' || proxies.back() == u';')) std::abort();
  const String wpad = AdresseWpadDeDomaine(texte);
  if (!wpad.empty() && wpad.rfind(u"http://wpad.", 0) != 0) std::abort();
  return 0;
}
