// The socket address texts of the connection fields and parameter files: whatever the bytes (the
// first byte chooses the family), parsing never crashes, and an address it accepts prints to a text
// that parses back to the same family, address, port and zone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comm/channels/AdresseSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const int famille = (AOctets[0] & 1) ? kFamilleIPv6 : kFamilleIPv4;
  const String texte =
      UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  sockaddr_storage adresse;
  if (!TexteVersAdresseSocket(famille, texte, adresse)) return 0;
  sockaddr_storage relue;
  if (!TexteVersAdresseSocket(famille, AdresseSocketVersTexte(adresse), relue)) std::abort();
  if (std::memcmp(&adresse, &relue, sizeof adresse) != 0) std::abort();
  return 0;
}
