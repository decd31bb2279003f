// A fresh temporary folder for one test, removed with its content afterwards.
// While it lives, the registry's hives and the HTTP server configuration are put
// in it too (ORV_REGISTRE_MACHINE, ORV_REGISTRE_UTILISATEUR, ORV_CONFIG_SERVEUR_HTTP),
// so that tests never touch the machine's or the user's; the variables get their
// former values back afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "platform/rtl/String.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& Chemin() const { return FChemin; }
  std::filesystem::path operator/(const std::string& ARelatif) const { return FChemin / ARelatif; }
  // A path under the folder, as the console's strings hold it.
  String Sous(const std::string& ARelatif) const;
  // The bytes of a file under the folder (empty when it is missing).
  std::string Lire(const std::string& ARelatif) const;

private:
  std::filesystem::path FChemin;
  SurchargeEnvironnement FEnvironnement;
};

}  // namespace orv::test
