// The screen scaling is part of the drawing layer, which the caption and
// control routines need; this name of it stays for the code above.
#pragma once

#include "ui/drawing/Dpi.h"
