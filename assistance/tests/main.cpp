/*
 * Runs the tests between the foundation's class declarations and the late finalisation, then
 * returns their result.
 */
#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orv::DeclarerClassesFondation();
  const int resultat = RUN_ALL_TESTS();
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
