// Pipe names turned into socket paths, and the same names escaped into channel descriptors: whatever
// the text, an accepted path stays under its folder (no empty, "." or ".." part, no NUL) and fits a
// socket address, and the escaped text holds no bare quote or control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/channels/PointDAttacheCanaux.h"
#include "platform/win/SocketsCanaux.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String nom = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  const std::string dossier = "/run/kerbel";
  std::string chemin;
  if (CheminSocketTube(nom, dossier, chemin) == 0) {
    if (chemin.size() > kLongueurMaxCheminSocket || chemin.compare(0, dossier.size() + 1, dossier + "/") != 0)
      std::abort();
    if (chemin.find('\0') != std::string::npos || chemin.find("//") != std::string::npos ||
        chemin.find("/../") != std::string::npos || chemin.find("/./") != std::string::npos ||
        chemin.ends_with("/..") || chemin.ends_with("/.") || chemin.ends_with("/"))
      std::abort();
  }
  const String echappe = EchapperTexteJson(nom);
  for (size_t i = 0; i < echappe.size(); ++i) {
    if (echappe[i] < 0x20) std::abort();
    if (echappe[i] == u'\\') {
      ++i;  // the escaped character
      continue;
    }
    if (echappe[i] == u'"') std::abort();
  }
  return 0;
}
