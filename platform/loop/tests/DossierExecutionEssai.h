// For tests of the local channel: a fresh private folder (0700), made the
// user's runtime folder ($XDG_RUNTIME_DIR) while the object lives, removed
// with its content afterwards.
#pragma once

#include <string>

#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class DossierExecutionEssai {
public:
  DossierExecutionEssai() : FChemin(FDossier.Chemin().string()) {
    FEnvironnement.Definir("XDG_RUNTIME_DIR", FChemin);
  }

  const std::string& Chemin() const { return FChemin; }

private:
  DossierTemporaire FDossier;
  std::string FChemin;
  SurchargeEnvironnement FEnvironnement;
};

}  // namespace orv::test
