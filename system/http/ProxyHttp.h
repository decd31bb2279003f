// Proxy descriptions of the HTTP client: a session's proxy setting (access kind, proxy list,
// bypass list) with the machine's default one, and proxy lists in their text form
// "scheme=host:port;host:port;...".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

constexpr uint32_t WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;
constexpr uint32_t WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
constexpr uint32_t WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;
constexpr uint32_t WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY = 4;

// Where the machine's default setting is kept (machine hive of the registry store).
inline constexpr StringView kCleConfigProxyParDefaut = u"SOFTWARE\\Kerbel\\ClientHttp\\ProxyParDefaut";

struct TypeInfoProxyHttp {
  uint32_t GenreConfig = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
  String ServeurProxy;    // proxy list ("http=p1:80;https=p2:443" or "p:3128")
  String PasDeProxyPour;  // bypass list ("<local>;*.example.org")

  // The machine's default setting: direct access when none was written.
  static TypeInfoProxyHttp GetConfigProxyParDefaut();
  // Writes it; raises EExceptionWinhttp (context "WinHttpSetDefaultProxyConfiguration") without
  // the rights to change the machine's settings.
  static void SetConfigProxyParDefaut(const TypeInfoProxyHttp& AInfoProxy);

  // Every field equal, texts compared exactly.
  friend bool operator==(const TypeInfoProxyHttp&, const TypeInfoProxyHttp&) = default;
};

struct TypeProxyHttp {
  String Protocole;  // "http", "https" or empty for every scheme
  String Adresse;    // host:port

  static TypeProxyHttp Create(StringView AProtocole, StringView AAdresse) {
    return TypeProxyHttp{String(AProtocole), String(AAdresse)};
  }
  friend bool operator==(const TypeProxyHttp&, const TypeProxyHttp&) = default;
};

using TypeProxiesHttp = std::vector<TypeProxyHttp>;

// "scheme=address", or the address alone without a scheme.
String ProxyHttpEnChaine(const TypeProxyHttp& AProxy);
// Split at the first "=": scheme before, address after; without "=" all is the address.
TypeProxyHttp ChaineEnProxyHttp(StringView AChaine);
// The elements joined by ";".
String ProxiesHttpEnChaine(const TypeProxiesHttp& AListe);
// The list of a text: blanks and ";" separate, runs of them make no empty element. Reads
// outside input (settings, a browser's preferences).
void ChaineEnProxiesHttp(StringView AChaine, TypeProxiesHttp& AListe);
// The address of the first element for every scheme or for AProtocole (any case); empty if none.
String ProxyPourProtocole(const TypeProxiesHttp& AListe, StringView AProtocole);
// One element per scheme ("http" then "https"), one for every scheme when both are the same.
TypeProxiesHttp ProxiesHttpDepuisHttpEtHttps(StringView AProxyHttp, StringView AProxyHttps);

// Whether a host is reached without proxy under a bypass list (entries separated by ";" or
// blanks, any case): "<local>" for names without a dot, "*" and "?" as wildcards, an entry
// "host:port" for that port only, an optional "http://" or "https://" before an entry.
bool ContournerProxy(StringView APasDeProxyPour, StringView ANomServeur, uint16_t APortTcp);

}  // namespace orv
