// For the drawing tests of menus under a real X server: the menu shown on top
// reaches the screen some time after it opens, later still under load, and a
// picture of the screen taken before then shows what lies under it.
#pragma once

#include <cstdint>

namespace orv {

// Waits, in real time and at most ADelaiMs, until the menu shown on top is
// exposed by the server, then lets its first paint happen. False when no
// menu is shown or none was exposed in time. Called from within the menu's
// run.
bool AttendreMenuExpose(uint64_t ADelaiMs = 10000);

}  // namespace orv
