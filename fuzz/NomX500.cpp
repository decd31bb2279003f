// Distinguished names typed by an administrator or read from certificates: whatever the text,
// encoding never crashes, and a name that encodes writes to a text that encodes to the same
// name again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/win/NomX500.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 1) return 0;
  static constexpr uint32_t kOptions[] = {0, CERT_NAME_STR_REVERSE_FLAG, CERT_NAME_STR_SEMICOLON_FLAG,
                                          CERT_NAME_STR_NO_PLUS_FLAG, CERT_NAME_STR_CRLF_FLAG};
  const uint32_t options = kOptions[AOctets[0] % 5];
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  TBytes der;
  if (!TexteVersNomX500(texte, CERT_X500_NAME_STR | options, der)) {
    // Not a name as text: maybe one as bytes.
    String rendu;
    NomX500VersTexte(AOctets + 1, ATaille - 1, CERT_X500_NAME_STR, rendu);
    return 0;
  }
  String premier, second;
  TBytes relu;
  if (!NomX500VersTexte(der.data(), der.size(), CERT_X500_NAME_STR, premier)) std::abort();
  if (!TexteVersNomX500(premier, CERT_X500_NAME_STR, relu)) std::abort();
  if (!NomX500VersTexte(relu.data(), relu.size(), CERT_X500_NAME_STR, second) || second != premier) std::abort();
  return 0;
}
