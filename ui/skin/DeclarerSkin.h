// Start-up declarations of the skin layer: its resource strings and the two
// platform styles built into the program (VCLSTYLE "THEME_KB", light, and
// "THEME_KBSOMBRE", dark), which the skin manager loads. Called once by the
// program's start-up after the drawing layer's, before the manager is made.
#pragma once

namespace orv {

void DeclarerClassesSkin();

}  // namespace orv
