// Start-up declarations of the skinned menus: their resource strings (the search of a popup menu).
// Called once by the program's start-up, after the skinned inputs'.
#pragma once

namespace orv {

void DeclarerChainesMenus();

}  // namespace orv
