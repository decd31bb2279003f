// The resources built into the windows' test program (platform/CMakeLists.txt):
// RCDATA "RGBA": 2 x 1 PNG of colour type 6, RGBA(10, 20, 30, 0) and RGBA(40, 50, 60, 128).
// JPEG "DEUXCOULEURS": 8 x 8, left half RGB(200, 100, 50), right half RGB(40, 160, 50).
// BITMAP "QUATREPOINTS": 2 x 2, 24 bits bottom-up: bottom red, green; top blue, white.
// VCLSTYLE "THEME_KB" and "THEME_KBSOMBRE": the light and dark platform styles of vcl/styles.
#pragma once

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TRessourceIntegree> ImagesEssai();

}  // namespace orv
