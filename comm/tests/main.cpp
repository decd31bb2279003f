/*
 * Registers the foundation classes, then the comm classes, runs the tests, and finalises last,
 * keeping the test result as exit code.
 */
#include <gtest/gtest.h>

#include "comm/DeclarerClassesComm.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/DeclarerClasses.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesComm();
  const int resultat = RUN_ALL_TESTS();
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
