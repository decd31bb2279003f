/*
 * Makes a uniquely named folder with mkdtemp and points three environment variables into it; the
 * destructor restores the variables, then removes the folder. If mkdtemp fails, the test is marked
 * failed and the environment stays untouched.
 */
#include "tests/support/DossierTemporaire.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/support/Fichiers.h"

namespace orv::test {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "orv-essai-XXXXXX").string();
  if (!mkdtemp(modele.data())) {
    ADD_FAILURE() << "mkdtemp " << modele;
    return;
  }
  FChemin = modele;
  FEnvironnement.Definir("ORV_REGISTRE_MACHINE", (FChemin / "machine").string());
  FEnvironnement.Definir("ORV_REGISTRE_UTILISATEUR", (FChemin / "utilisateur").string());
  FEnvironnement.Definir("ORV_CONFIG_SERVEUR_HTTP", (FChemin / "machine").string());
}

DossierTemporaire::~DossierTemporaire() {
  FEnvironnement.Restaurer();
  std::error_code ec;
  // An empty path means no folder was made; the error code keeps remove_all from throwing out of
  // the destructor.
  if (!FChemin.empty()) std::filesystem::remove_all(FChemin, ec);
}

String DossierTemporaire::Sous(const std::string& ARelatif) const {
  return UTF8ToString((FChemin / ARelatif).string());
}

std::string DossierTemporaire::Lire(const std::string& ARelatif) const { return LireFichierTexte(FChemin / ARelatif); }

}  // namespace orv::test
