// Running a control's debug command as the tools' menus do.
#pragma once

#include <functional>

#include "platform/rtl/String.h"

namespace orv {

class TComponent;
struct TDbgCommand;

// Event when set (AEmetteur, the menu item, as sender), else Execute with the
// command, else, for a command naming a class, AOuvrirConstructeur with that
// name; else nothing.
void LancerCommandeDebug(const TDbgCommand& ACmd, TComponent& AEmetteur,
                         const std::function<void(StringView AClassName)>& AOuvrirConstructeur);

}  // namespace orv
