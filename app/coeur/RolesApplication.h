// The roles of the console's executable and its entry sequence. The command line picks the role:
// the Windows configuration role ("CONFIG_ADMIN_WINDOWS" as first parameter), update mode (the
// switch "maj" anywhere), the installation of remote administration ("INSTALLATION_ADMINADISTANCE"),
// the closing of sibling applications ("FERMETUREAPPSOEURS"), and otherwise the console. Each role's
// application object comes from a factory of a table, so that each role plugs in where it is built;
// the entry sequence creates the object, runs it, destroys it and gives the exit code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "shell/noyau/ApplicationKerbel.h"

namespace orv {

enum TypeRoleApplication : uint8_t {
  raConfigAdminWindows,
  raMiseAJour,
  raInstallationAdminADistance,
  raFermetureApplicationsSoeurs,
  raConsole,
};
inline constexpr size_t kNombreRolesApplication = 5;

// The remote servers may not use the console's own ports.
inline constexpr std::array<uint16_t, 2> kPortsInterditsConsole = {21200, 21201};

// What a role's constructor receives.
struct TypeParametresRole {
  TypeRoleApplication Role = raConsole;
  // Nil for the closing of sibling applications, which has none.
  Ref<IInformationApplication> InformationApplication;
  // Windows configuration: the second parameter (empty when absent).
  String Parametre;
  // Update mode: the kind of application whose versions it follows.
  TypeGenreApplicationKerbel GenreCompatible = GAI_ServeurDonnees;
  // The console: the ports a remote server may not use.
  std::vector<uint16_t> PortsInterdits;
};

using TypeFabriqueRole = std::function<std::unique_ptr<TApplicationKerbel>(const TypeParametresRole&)>;
// Indexed by TypeRoleApplication; an empty factory is a role not built in this program.
using TypeFabriquesRoles = std::array<TypeFabriqueRole, kNombreRolesApplication>;

// The process's application information: the administration console of the product, its
// distribution country read from the ".distrib" file beside the program (France when the file is
// absent or unreadable), no deployment environment source.
Ref<IInformationApplication> CreerInformationApplication();
// The console's identity as the main routine takes it before it chooses the application object: a
// new object at each call, with the values of CreerInformationApplication.
Ref<IInformationApplication> CreerInformationApplicationConsole();

// The role the command line (TLigneDeCommande) asks for, tested in the order of the roles above.
TypeRoleApplication ChoisirRole();
// The role's constructor arguments, the application information included where the role takes it.
TypeParametresRole ParametresRole(TypeRoleApplication ARole);

// The application object of the role the command line asks for; nil when that role's factory is
// empty.
std::unique_ptr<TApplicationKerbel> CreerApplication(const TypeFabriquesRoles& AFabriques);

// The entry sequence: CreerApplication, Execute, destruction (also when Execute lets an exception
// out). Returns the exit code: the role's; 3 with "Rôle non disponible" on the error output for a
// role this program does not build; 1 with "<class> : <message>" for an exception that reaches
// it.
int32_t ExecuterPointEntree(const TypeFabriquesRoles& AFabriques);

}  // namespace orv
