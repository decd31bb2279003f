/*
 * Declares the foundation's classes, then the import's, before the tests run, finalises
 * afterwards, and returns the tests' result.
 */
#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "import_export/DeclarerClassesImportExport.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesImportExport();
  const int resultat = RUN_ALL_TESTS();
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
