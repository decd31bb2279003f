// Start-up declarations of the console's small dialogs: their resource strings. Called once by the
// program's start-up, after the skinned inputs'.
#pragma once

namespace orv {

void DeclarerChainesDialogues();

}  // namespace orv
