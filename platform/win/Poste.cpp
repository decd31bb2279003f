#include "platform/win/Poste.h"

#include <unistd.h>

#include <string>

namespace orv {

String NomDnsCompletPoste() {
  char hote[256] = {};
  if (::gethostname(hote, sizeof hote - 1) != 0) return {};
  std::string nom = hote;
  if (nom.find('.') == std::string::npos) {
    char domaine[256] = {};
    if (::getdomainname(domaine, sizeof domaine - 1) == 0) {
      const std::string d = domaine;
      if (!d.empty() && d != "(none)") nom += '.' + d;
    }
  }
  return UTF8ToString(nom);
}

}  // namespace orv
