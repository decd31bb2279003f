// Menus made from an action list: each action becomes an item under a parent
// item, in the sub-menus its category path names ("Outils/Export<3>/PDF":
// sub-menu "Export" with image 3, then "PDF"), and the list's images are
// merged into the parent's. The server bar's pop-up and other screens build
// their menus this way. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

namespace orv {

// Attached to a category sub-menu: the sub-menu shows while one of its items
// does. Its update brings the items' actions up to date first.
class THackedAction : public TCustomAction {
public:
  THackedAction(TComponent* AOwner, TMenuItem& AMenu);
  bool Update() override;
  // nullptr once the sub-menu is gone.
  TMenuItem* Menu() const { return FVivant.expired() ? nullptr : FMenu; }

private:
  TMenuItem* FMenu;
  std::weak_ptr<const bool> FVivant;
};

// Whether a menu should show: at least one of its items (not a line) shows,
// once the items' actions are up to date. Runs the items' InitiateAction.
bool UnFilsVisible(TMenuItem& AMenu);

class TUtilAffichageListeActions {
public:
  // Puts the actions of AListeActions under AMenuPere (with a line first when
  // AAvecSeparateur and the last item is not one); answers the number of
  // items added directly under AMenuPere.
  static int32_t ConstruireMenu(TActionList& AListeActions, TMenuItem& AMenuPere, bool AAvecSeparateur);
  // Gives AMenuPere these images for its sub-items when it has none.
  static void AjouterListeImage(TCustomImageList* AListeImages, TMenuItem& AMenuPere);
};

}  // namespace orv
