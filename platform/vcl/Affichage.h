// Whether this process can show windows: the program that has windows and a windowless mode (the
// console) asks before it makes its windows' application, since the toolkit ends a process that
// asks for a display that does not answer.
#pragma once

namespace orv {

// True when an X server answers at DISPLAY, or when the toolkit is asked (QT_QPA_PLATFORM) for a
// platform that shows windows: Wayland with WAYLAND_DISPLAY, or one of its own; never for the
// platforms that draw into memory (offscreen, minimal).
bool AffichageDisponible();

}  // namespace orv
