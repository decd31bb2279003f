/*
 * Runs the GoogleTest cases of this program between the declaration of the orv classes and their
 * late finalisation.
 */
#include <gtest/gtest.h>

#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "users/DeclarerClassesUtilisateurs.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesBaseDonnees();
  orv::DeclarerClassesUtilisateurs();
  const int resultat = RUN_ALL_TESTS();
  // Finalising waits until the last test has ended; the result kept before it still gives the exit
  // code.
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
