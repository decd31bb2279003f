// The toolkit's side of a window's menu bar (MenusEcran.cpp): the bar at the
// top of a form's window that shows a main menu's bar items, kept in step
// with the menu by the menus' presenter. The form makes it (SetMenu) and
// keeps its aligned controls below it. Included by .cpp files of platform/vcl
// and its test helpers.
#pragma once

#include <functional>

class QMenuBar;
class QWidget;

namespace orv {

class TMainMenu;

// Makes the bar, a child of AFenetre across its top, for AMenu; nullptr when
// the menus' presenter of the screen is not installed. AFenetre frees it, or
// whoever deletes it first. AHauteurChangee runs when the height the bar
// takes changes (its entries wrapping onto more lines, the menu freed).
QMenuBar* CreerBarreMenus(QWidget& AFenetre, TMainMenu& AMenu, std::function<void()> AHauteurChangee);
// The height the bar takes at the top of its window: 0 for nullptr or a bar
// whose menu was freed.
int HauteurBarreMenus(const QMenuBar* ABarre);

}  // namespace orv
