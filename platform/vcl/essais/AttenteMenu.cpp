#include "platform/vcl/essais/AttenteMenu.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include "platform/vcl/essais/SessionXvfb.h"

namespace orv {

bool AttendreMenuExpose(uint64_t ADelaiMs) {
  QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  // The wait runs the toolkit's events: the menu may go meanwhile.
  return AttendreServeurX([&menu] { return !menu || (menu->windowHandle() && menu->windowHandle()->isExposed()); },
                          ADelaiMs) &&
         menu;
}

}  // namespace orv
