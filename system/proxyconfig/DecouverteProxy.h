// What the proxy discovery reads from outside, apart from the treatments that use it: the WPAD
// address of a domain, the answer of an automatic configuration script turned into a proxy list,
// the fetching and evaluation of a script, and the proxy preferences of a Firefox preference file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Codes of the HTTP client's error space for the discovery's failures.
constexpr uint32_t ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT = 12166;
constexpr uint32_t ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT = 12167;
constexpr uint32_t ERROR_WINHTTP_AUTODETECTION_FAILED = 12180;

// "http://wpad.<domain>/wpad.dat"; empty for a domain of fewer than two labels (no script is
// ever asked of a top-level domain) or an empty one.
String AdresseWpadDeDomaine(StringView ADomaine);

// The proxies of a script's answer ("PROXY a:1; HTTPS b:2; DIRECT") joined by ";" ("a:1;b:2");
// empty when the answer starts with DIRECT or names no HTTP proxy. Reads outside input.
String ReponseScriptEnProxies(StringView AReponse);

// Fetches the script at AUrlScript (http or https only, direct access, at most 1 MiB, no
// credentials) and evaluates it for AUrl in the helper program: true and the proxy list
// (ReponseScriptEnProxies) in AProxies, or false and the failure's code in ACode, its detail in
// ADetail.
bool TryEvaluerScriptProxy(StringView AUrlScript, StringView AUrl, StringView AUserAgent, String& AProxies,
                           uint32_t& ACode, String& ADetail);

// Proxy settings found in a browser's preferences or the user's environment.
struct TypeParamProxyNavigateur {
  std::vector<String> UrlConfig;
  std::vector<String> Proxies;
  std::vector<String> Exceptions;
};
// The proxy preferences of one Firefox preference file, read forward in the browser's order.
// Reads outside input.
TypeParamProxyNavigateur ExtraireParamProxyFirefox(StringView ATexte);
// The user's settings from the values of http_proxy and https_proxy (a "host:port", or a URL
// whose host and port are taken; several separated by ";" or blanks) and no_proxy (separated by
// ",", ";" or blanks). Reads outside input.
TypeParamProxyNavigateur ExtraireParamProxyEnvironnement(StringView AHttpProxy, StringView AHttpsProxy,
                                                         StringView ANoProxy);

}  // namespace orv
