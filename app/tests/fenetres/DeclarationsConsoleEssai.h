// Every class and interface the console's program declares, declared once for the tests that run
// the console with its windows in the test program.
#pragma once

#include <mutex>

#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "lists/DeclarerClassesListes.h"
#include "mail/DeclarerClassesMail.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv::test {

inline void DeclarerConsoleEssai() {
  static std::once_flag declarees;
  std::call_once(declarees, [] {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesMail();
    DeclarerClassesAdministration();
    DeclarerClassesConsole();
    DeclarerClassesListes();
    DeclarerFenetresConsole();
  });
}

}  // namespace orv::test
