// The address texts typed by the administrator or read from files: whatever the bytes, parsing
// never crashes, and an address it accepts prints in each form to a text that parses back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "comm/channels/AdressesIp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte =
      UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TBytes adresse;
  if (!TexteVersAdresseIp(texte, adresse)) return 0;
  if (adresse.size() != 0 && adresse.size() != 4 && adresse.size() != 16) std::abort();
  for (TypeFormatAdresseIPv6 format : {fipComplet, fipSansZerosDeTete, fipCompact}) {
    TBytes relue;
    if (!TexteVersAdresseIp(AdresseIpVersTexte(adresse, format), relue) || relue != adresse) std::abort();
  }
  return 0;
}
