// Start-up declarations of the lists: the type-ahead matcher every grid
// searches with is installed, and the column chooser every list's
// personalisation opens and the statistics window of the spreadsheet mode
// are registered (unless one is already). Called once by the console's start-up (with
// its windows) and by the test programs that search lists; the lists'
// layers never include it.
#pragma once

namespace orv {

void DeclarerClassesListes();

}  // namespace orv
