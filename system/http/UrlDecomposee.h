// A URL split into the parts the HTTP client connects with: scheme, host, port, user, password,
// path and the query-and-fragment part. Any scheme is split as HTTP would be and given back as it
// was written (ws://host:81/a stays ws://...); a text without a scheme does not split.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

struct TypeUrlDecomposee {
  bool Https = false;
  String Protocole;  // as written ("http", "https", "ws"...); empty when none was recognised
  String NomServeur;
  uint16_t PortTcp = 0;  // the scheme's (80 or 443) when the URL has none
  String Identifiant;
  String MotDePasse;
  String ParamUrl;   // the path
  String ExtraInfo;  // "?query#fragment", with its leading mark

  TypeUrlDecomposee() = default;
  // Raises as SetUrlComplete.
  static TypeUrlDecomposee Create(StringView AUrlComplete);

  // False when the URL does not split; Protocole is set even then, the other fields are kept.
  bool TrySetUrlComplete(StringView AUrl);
  // Raises EExceptionWinhttp (context "WinHttpCrackUrl") when the URL does not split.
  void SetUrlComplete(StringView AUrl);
  // False and an empty text when the parts make no URL.
  bool TryGetUrlComplete(String& AUrl) const;
  // Raises EExceptionWinhttp (context "WinHttpCreateUrl") when the parts make no URL.
  String GetUrlComplete() const;
  // "Authorization: Basic " and the Base64 of the ANSI bytes of "user:password"; empty without
  // a user name.
  String AuthentificationBasique() const;
};

}  // namespace orv
