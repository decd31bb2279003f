// What the tests of the deferred treatments, the refresh service and the scheduled tasks share: a
// main loop over the manual clock of the application tests, registered for the test's length, with
// the main-loop services kept apart from the idle ones as while the console's loop runs.
#pragma once

#include <gtest/gtest.h>

#include "foundation/object/ServicesApplication.h"
#include "platform/loop/BouclePrincipale.h"
#include "shell/noyau/tests/EssaiApplication.h"

namespace orv::test {

class TBoucleTraitementsEssai : public testing::Test {
protected:
  TBoucleTraitementsEssai() { TServicesApplication::SetBouclePrincipaleEnCours(true); }
  ~TBoucleTraitementsEssai() override { TServicesApplication::SetBouclePrincipaleEnCours(false); }

  // Moves the manual clock on and runs the loop's due timers.
  void Avancer(uint64_t AMs) {
    gMaintenantEssai += AMs;
    FBoucle.TraiterPret();
  }

  TBoucleMessages FBoucle{HorlogeEssai};
  TEnregistrementBouclePrincipale FEnregistrement{FBoucle};
};

}  // namespace orv::test
