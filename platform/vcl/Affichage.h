// Whether this process can show windows: the program that has windows and a windowless mode (the
// console) asks before it makes its windows' application, since the toolkit ends a process that
// asks for a display that does not answer.
#pragma once

namespace orv {

// True when the toolkit is asked for a platform of its own (QT_QPA_PLATFORM, other than the X
// one), or when an X server answers at DISPLAY.
bool AffichageDisponible();

}  // namespace orv
