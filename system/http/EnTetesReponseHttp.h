// The header block of an HTTP response as received (status line, header lines, empty line),
// read into the status parts and the fields the client answers queries from; and the proxy
// authentication schemes a 407 answer offers. Reads outside input: any bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Authentication schemes, as the client numbers them.
constexpr uint32_t WINHTTP_AUTH_SCHEME_BASIC = 1;
constexpr uint32_t WINHTTP_AUTH_SCHEME_NTLM = 2;
constexpr uint32_t WINHTTP_AUTH_SCHEME_PASSPORT = 4;
constexpr uint32_t WINHTTP_AUTH_SCHEME_DIGEST = 8;
constexpr uint32_t WINHTTP_AUTH_SCHEME_NEGOTIATE = 16;

// Query codes of the response headers.
constexpr uint32_t WINHTTP_QUERY_CONTENT_TYPE = 1;
constexpr uint32_t WINHTTP_QUERY_CONTENT_LENGTH = 5;
constexpr uint32_t WINHTTP_QUERY_VERSION = 18;
constexpr uint32_t WINHTTP_QUERY_STATUS_CODE = 19;
constexpr uint32_t WINHTTP_QUERY_STATUS_TEXT = 20;
constexpr uint32_t WINHTTP_QUERY_RAW_HEADERS_CRLF = 22;
constexpr uint32_t WINHTTP_QUERY_LOCATION = 33;

struct TypeEnTetesReponseHttp {
  String Version;                                 // "HTTP/1.1"
  String CodeStatut;                              // "200"
  String TexteStatut;                             // "OK"
  std::vector<std::pair<String, String>> Champs;  // names and values as written, in order
  String Brut;                                    // the block, each line ending CR LF, then an empty line

  // The first field of that name (any case); empty when absent.
  String Valeur(StringView ANom) const;
  // The value of a query code; empty for a code not answered or a header absent.
  String ParIndice(uint32_t AIndice) const;
  // The schemes of the Proxy-Authenticate fields (bits) and the first one offered (0 if none).
  void SchemasAuthProxy(uint32_t& ASchemas, uint32_t& APremierSchema) const;
};

// Bytes are read as Latin-1; line ends CR LF or LF; a continuation line (starting with a blank)
// joins the previous field.
TypeEnTetesReponseHttp LireEnTetesReponseHttp(std::string_view ABloc);

}  // namespace orv
