#include "foundation/properties/CommandeShell.h"

#include <vector>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Processus.h"

namespace orv {

bool ExecuterCommandeShell(StringView AFichierOuAdresse, StringView AVerbe) {
  if (!AVerbe.empty() && MinusculesInvariant(AVerbe) != u"open") return false;
  if (AFichierOuAdresse.empty()) return false;
  String cible(AFichierOuAdresse);
  // A relative name that starts like an option stays a file name.
  if (cible.front() == u'-') cible.insert(0, u"./");
  const std::vector<String> arguments{u"xdg-open", std::move(cible)};
  return ExecuterEtAttendre(arguments) == 0;
}

}  // namespace orv
