// The application's icon in the desktop's notification area: its hint, a balloon message, a pop-up
// menu on the right click and a double-click event. On a desktop without notification area (or
// without windows at all) the icon stays hidden and every operation does nothing: the console
// runs the same without it. GUI thread only.
#pragma once

#include <memory>

#include "platform/vcl/Classes.h"

namespace orv {

class TPopupMenu;

class TTrayIcon : public TComponent {
public:
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;

  const String& Hint() const { return FHint; }
  void SetHint(StringView AHint);
  const String& BalloonTitle() const { return FBalloonTitle; }
  void SetBalloonTitle(StringView ATitle) { FBalloonTitle = String(ATitle); }
  const String& BalloonHint() const { return FBalloonHint; }
  void SetBalloonHint(StringView AHint) { FBalloonHint = String(AHint); }
  // Shows the balloon's title and text beside the icon; nothing while the icon is not shown.
  void ShowBalloonHint();
  // Opened at the mouse on the icon's context request; borrowed (nullptr: none).
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* AMenu) { FPopupMenu = AMenu; }
  // Whether the icon shows: false on a desktop without notification area, whatever was asked.
  bool Visible() const;
  void SetVisible(bool AVisible);
  // Whether the desktop has a notification area.
  static bool ZoneNotificationDisponible();

  TNotifyEvent OnDblClick;

private:
  struct Icone;
  // Made on the first request to show the icon, where the desktop has a notification area.
  Icone* IconeQt();

  String FHint;
  String FBalloonTitle;
  String FBalloonHint;
  TPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<Icone> FIcone;
  std::shared_ptr<const bool> FVivant = std::make_shared<const bool>(true);
};

}  // namespace orv
