#include "platform/vcl/essais/AttenteMenu.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QWindow>

#include <chrono>

namespace orv {

bool AttendreMenuExpose(uint64_t ADelaiMs) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  // The test clock may be the injected one: the bound is the real clock's.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  const auto expose = [menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); };
  while (!expose() && std::chrono::steady_clock::now() < limite)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  if (!expose()) return false;
  // Its first paint, asked by the exposure.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return true;
}

}  // namespace orv
