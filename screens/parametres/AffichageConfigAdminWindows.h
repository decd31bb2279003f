// The way into the system configuration screen: a console without administrator rights starts its
// own program again through pkexec in the configuration role ("CONFIG_ADMIN_WINDOWS" and the request
// as one "CAW3" text, each an element of the argument vector, never a shell line) and waits for it;
// an administrator, or a console whose elevation was refused, shows the screen in its own process
// (read-only without rights). The menus, the HTTP configuration form and the service entry points
// call it. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/object/Attente.h"
#include "platform/vcl/Controls.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {

// The first argument of the configuration role.
inline constexpr StringView kRoleConfigAdminWindows = u"CONFIG_ADMIN_WINDOWS";
// The elevation tool; its own exit codes for a refused authorisation and for its failures.
inline constexpr StringView kProgrammeElevation = u"pkexec";
inline constexpr int32_t kSortieElevationRefusee = 126;
inline constexpr int32_t kSortieElevationImpossible = 127;

// What the launcher asks of the machine, replaceable by the tests.
struct TypeEnvironnementConfigAdminWindows {
  std::function<bool()> EstAdministrateur;
  // Runs the vector and waits for its end (through the wait service when given): its exit code,
  // or -1 when it could not be started.
  std::function<int32_t(std::span<const String> AArguments, const Ref<IAttente>& AAttente)> ExecuterEtAttendre;
  // Shows the screen in this process: false when the service action asked for was not done (failed,
  // or refused for want of rights).
  std::function<bool(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                     const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente)>
      AfficherDialogue;
  // Whether Shift and Ctrl, and nothing else, are held.
  std::function<bool()> ShiftCtrlEnfonces;
  // The console's own program.
  String Executable;

  static TypeEnvironnementConfigAdminWindows DuSysteme();
};

// The argument vector of the elevated start.
std::vector<String> ArgumentsConfigAdminWindowsEleve(StringView AExecutable, const TypeParamConfigAdminWindows& AParam);

// Opens the screen on AParam as said above. True when the work was done: the elevated role ended
// with 0, or the screen shown here did the service action asked for (or none was asked). A role that ended with another
// code is a failure; in silent mode the service action's failure is then told here ("L'opération sur le service %s n'a
// pas pu être effectuée !"), since the role showed nothing.
bool LancerConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                              const Ref<ISessionsClientsHttp>& ASessions);
bool LancerConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                              const Ref<ISessionsClientsHttp>& ASessions,
                              const TypeEnvironnementConfigAdminWindows& AEnvironnement);

}  // namespace orv
