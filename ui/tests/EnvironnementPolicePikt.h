// ui_tests draws as the program does: the pictogram font is installed at start-up, before any test
// runs (EnvironnementPolicePikt.cpp). What a canvas draws before the installation is checked by a
// program of its own (avantpolice/).
#pragma once

#include "platform/vcl/PoliceMemoire.h"

namespace orv {

// The handle the start-up installation gave (0: it failed).
HFONTMEMOIRE PolicePiktDemarrage();

}  // namespace orv
