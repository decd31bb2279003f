// A CUPS daemon of the test's own: its server root, spool and logs in a temporary folder, listening
// on a free port of the loopback address, file devices allowed, with a queue "orv-essai" made the
// default whose device is a file of that folder and whose driver (a PPD of the tests declaring A4,
// A3 and Letter with their imageable areas at 600 dpi) passes PDF through unchanged. While it
// lives, CUPS_SERVER points the process at it. Stopped and removed with the object.
#pragma once

#include <memory>
#include <string>

#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class DemonCupsEssai {
public:
  DemonCupsEssai();
  ~DemonCupsEssai();
  DemonCupsEssai(const DemonCupsEssai&) = delete;
  DemonCupsEssai& operator=(const DemonCupsEssai&) = delete;

  // Whether the daemon runs with its queue; else Erreur says why.
  bool Pret() const { return FPret; }
  const std::string& Erreur() const { return FErreur; }
  // "127.0.0.1:<port>".
  const std::string& Serveur() const { return FServeur; }
  // The file the queue "orv-essai" prints into.
  std::string FichierSortie() const;

  // Adds a queue of the test's driver printing into <folder>/<nom>.pdf; whether lpadmin agreed.
  bool AjouterFile(const std::string& ANom);
  bool RetirerFile(const std::string& ANom);

private:
  bool Lpadmin(const std::vector<std::string>& AArguments);

  DossierTemporaire FDossier;
  SurchargeEnvironnement FEnvironnement;
  std::unique_ptr<ProcessusExterne> FDemon;
  std::string FServeur;
  std::string FErreur;
  bool FPret = false;
};

// When the daemon could not start: the test is skipped, except under CI (CI=true), where the
// daemon is part of the set-up and its absence fails the run.
#define ORV_EXIGER_CUPS(ADemon)                                                \
  do {                                                                         \
    if (!(ADemon).Pret()) {                                                    \
      if (::orv::test::SousIntegrationContinue()) FAIL() << (ADemon).Erreur(); \
      GTEST_SKIP() << "cupsd ne démarre pas ici : " << (ADemon).Erreur();      \
    }                                                                          \
  } while (false)

bool SousIntegrationContinue();

}  // namespace orv::test
