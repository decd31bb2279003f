// The menus on the screen: the presenter that shows the popup menus of the
// menu model as the toolkit's menu windows, rebuilt from the items before
// every popup, owner-drawn items painted by their handlers on our canvas, the
// chosen command run from the loop once the menu has closed. The application
// installs it; the skinned menus and the tab strip measure their items with
// the metrics below.
#pragma once

#include <memory>

#include "platform/vcl/Menus.h"

namespace orv {

// What a menu item leaves around its content, in pixels at a resolution:
// the content margins (left, right, top, bottom) and the side of the check
// mark (SM_CYMENUCHECK), from 96 DPI by truncation.
struct TMetriquesElementMenu {
  int cxLeft = 0;
  int cxRight = 0;
  int cyTop = 0;
  int cyBottom = 0;
  int CoteCoche = 0;
};
TMetriquesElementMenu MetriquesElementMenu(int ADpi);

// Makes the presenter and installs it (DefinirPresentateurMenus) for as long
// as it lives: the application keeps it. Needs the Qt application.
std::unique_ptr<IPresentateurMenus> CreerPresentateurMenusEcran();

}  // namespace orv
