// The entry point of the console's executable: the start-up declarations, then the role the
// command line asks for, run to its end.
#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesApplication.h"
#include "app/console/DeclarerClassesConsole.h"
#include "app/console/RolesConsole.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/SignauxArret.h"
#include "system/DeclarerClassesSysteme.h"
#include "users/DeclarerClassesUtilisateurs.h"

int main() {
  // Before any thread exists: the stop orders go to the loop, never to a thread that would die of them.
  orv::BloquerSignauxArret();
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesBaseDonnees();
  orv::DeclarerClassesUtilisateurs();
  orv::DeclarerClassesMail();
  orv::DeclarerClassesAdministration();
  orv::DeclarerClassesConsole();
  const int32_t code = orv::ExecuterPointEntree(orv::FabriquesRolesConsole());
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}
