#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The date tests are written for Paris time; ctest sets it, a run by hand may not.
  setenv("TZ", "Europe/Paris", 0);
  tzset();
  orv::DeclarerClassesFondation();
  const int resultat = RUN_ALL_TESTS();
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
