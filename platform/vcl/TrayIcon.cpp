/*
 * Wraps the toolkit's tray icon, which IconeQt creates only when SetVisible(true) first finds a
 * notification area. Until then the hint waits in its field, and hiding or showing a balloon does
 * nothing. Once the icon exists, its activation signal leads to the double-click event or to the
 * pop-up menu, both run through ExecuterGarde.
 */
#include "platform/vcl/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

namespace {

// The length is passed along, so the text needs no terminating null.
QString VersQt(StringView ATexte) { return QString::fromUtf16(ATexte.data(), static_cast<qsizetype>(ATexte.size())); }

}  // namespace

struct TTrayIcon::Icone {
  QSystemTrayIcon Qt;
};

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner) {}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::ZoneNotificationDisponible() {
  return QApplication::instance() && QSystemTrayIcon::isSystemTrayAvailable();
}

TTrayIcon::Icone* TTrayIcon::IconeQt() {
  // When no area is available nothing is stored, so a later request to show the icon tries again.
  if (FIcone || !ZoneNotificationDisponible()) return FIcone.get();
  FIcone = std::make_unique<Icone>();
  FIcone->Qt.setIcon(QApplication::windowIcon());
  FIcone->Qt.setToolTip(VersQt(FHint));
  // An exception of a handler goes to the application's handler, not into the toolkit.
  QObject::connect(&FIcone->Qt, &QSystemTrayIcon::activated,
                   [this, vivant = std::weak_ptr<const bool>(FVivant)](QSystemTrayIcon::ActivationReason ARaison) {
                     // FVivant is declared after FIcone and so is destroyed before it: a signal
                     // that arrives while the icon is being torn down stops here.
                     if (vivant.expired()) return;
                     if (ARaison == QSystemTrayIcon::DoubleClick && OnDblClick) {
                       ExecuterGarde([this] { OnDblClick(*this); });
                     } else if (ARaison == QSystemTrayIcon::Context && FPopupMenu) {
                       // The signal carries no coordinates, so the menu opens where the cursor is
                       // now.
                       const QPoint position = QCursor::pos();
                       ExecuterGarde([this, position] { FPopupMenu->Popup(position.x(), position.y()); });
                     }
                   });
  return FIcone.get();
}

void TTrayIcon::SetHint(StringView AHint) {
  FHint = String(AHint);
  if (FIcone) FIcone->Qt.setToolTip(VersQt(FHint));
}

bool TTrayIcon::Visible() const { return FIcone && FIcone->Qt.isVisible(); }

void TTrayIcon::SetVisible(bool AVisible) {
  if (!AVisible) {
    if (FIcone) FIcone->Qt.hide();
    return;
  }
  if (Icone* icone = IconeQt()) icone->Qt.show();
}

void TTrayIcon::ShowBalloonHint() {
  if (!Visible()) return;
  FIcone->Qt.showMessage(VersQt(FBalloonTitle), VersQt(FBalloonHint));
}

}  // namespace orv
