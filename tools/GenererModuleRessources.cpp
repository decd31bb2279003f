// Writes the French resource module of the program's resource strings (the platform's, the
// foundation's, the system's, the communication layer's, the database engine's, the users
// folder's, e-mail sending's and the application shell's): run by the build, which puts the module beside the programs.
#include <cstdio>
#include <exception>

#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/translation/ChainesRessources.h"
#include "mail/DeclarerClassesMail.h"
#include "shell/DeclarerClassesApplication.h"
#include "users/DeclarerClassesUtilisateurs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <module file>\n", argv[0]);
    return 2;
  }
  try {
    orv::DeclarerClassesFondation();
    orv::DeclarerClassesComm();
    orv::DeclarerClassesBaseDonnees();
    orv::DeclarerClassesUtilisateurs();
    orv::DeclarerClassesMail();
    orv::DeclarerClassesApplication();
    orv::EcrireModuleRessourcesFrancais(orv::UTF8ToString(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
