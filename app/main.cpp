// The entry point of the console's executable: the start-up declarations, then the role the
// command line asks for, run to its end. Where windows can be shown (and the program is built with
// them), the console runs with its windows on the windows' application; elsewhere without.
#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "app/RolesConsole.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/SignauxArret.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "users/DeclarerClassesUtilisateurs.h"

#if defined(ORV_CONSOLE_FENETRES)
#include <memory>

#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/fenetres/ApplicationConfigAdminWindows.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "lists/DeclarerClassesListes.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/vcl/Affichage.h"
#include "platform/vcl/Forms.h"

// The system libraries the toolkit loads keep some allocations to the end of the process; the leak
// checker of the checked builds would count them as the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
#endif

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
#if defined(ORV_CONSOLE_FENETRES)
  orv::DeclarerClassesListes();
#endif
  orv::TypeFabriquesRoles fabriques = orv::FabriquesRolesConsole();
#if defined(ORV_CONSOLE_FENETRES)
  // The loop, the windows' application and its pilot outlive the console object.
  std::unique_ptr<orv::TBoucleMessages> boucle;
  std::unique_ptr<orv::TApplication> application;
  std::unique_ptr<orv::TPiloteBoucleQt> pilote;
  if (orv::AffichageDisponible()) {
    boucle = std::make_unique<orv::TBoucleMessages>();
    application = std::make_unique<orv::TApplication>(*boucle);
    pilote = std::make_unique<orv::TPiloteBoucleQt>(*boucle);
    orv::DeclarerFenetresConsole();
    fabriques[orv::raConsole] = [&](const orv::TypeParametresRole& AParametres) {
      auto console = std::make_unique<orv::TApplicationAdminServeurOV>(
          AParametres.InformationApplication, nullptr, AParametres.PortsInterdits,
          std::make_unique<orv::TPartieGraphiqueFenetres>(), boucle.get());
      console->DefinirPilote(pilote.get());
      return std::unique_ptr<orv::TApplicationKerbel>(std::move(console));
    };
  }
  // The configuration role shows its screen where windows can be shown; elsewhere it carries out
  // only the requests that show nothing.
  fabriques[orv::raConfigAdminWindows] = [&](const orv::TypeParametresRole& AParametres) {
    orv::TApplicationConfigAdminWindows::TypeOptions options;
    options.AvecFenetres = application != nullptr;
    auto role = std::make_unique<orv::TApplicationConfigAdminWindows>(
        AParametres.InformationApplication, AParametres.Parametre, std::move(options), boucle.get());
    if (pilote) role->DefinirPilote(pilote.get());
    return std::unique_ptr<orv::TApplicationKerbel>(std::move(role));
  };
#endif
  const int32_t code = orv::ExecuterPointEntree(fabriques);
#if defined(ORV_CONSOLE_FENETRES)
  pilote.reset();
  application.reset();
  boucle.reset();
#endif
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return code;
}
