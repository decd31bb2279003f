// What the time units set up when the program starts: the default comparers
// of grades and of arrays of date-time intervals in the containers, and the
// minute abbreviation of the time texts in the interface language.
#pragma once

namespace orv {

// The comparers are installed once per process (a later call leaves them);
// the abbreviation is read again at each call, from the resource strings.
void DemarrerUnitesTemps();

}  // namespace orv
