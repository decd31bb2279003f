/*
 * Runs the linked Google Test cases in one process: each layer's classes are declared once before
 * the first test, and the late finalisation runs after the last one.
 */
#include <gtest/gtest.h>

#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "mail/DeclarerClassesMail.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "users/DeclarerClassesUtilisateurs.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesBaseDonnees();
  orv::DeclarerClassesUtilisateurs();
  orv::DeclarerClassesMail();
  orv::DeclarerClassesAdministration();
  orv::DeclarerClassesConsole();
  // Kept in a variable so that the finalisation still runs before it becomes the exit status: 0
  // when the tests pass, 1 otherwise.
  const int resultat = RUN_ALL_TESTS();
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return resultat;
}
