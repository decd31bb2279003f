#include "lists/grid/ControlesCellules.h"

#include "ui/menus/KBPopupMenu.h"

namespace orv {

// Each class hides itself once its base has set itself up: a base may show
// itself there, and no cell has placed the control yet.

void TCellImage::InitControl() {
  TDrawImage::InitControl();
  SetVisible(false);
}

void TCellGroupedButton::InitControl() {
  TDrawGroupButtons::InitControl();
  SetVisible(false);
}

void TCellCheckbox::InitControl() {
  TDrawCheckbox::InitControl();
  SetVisible(false);
}

void TCellComboBox::InitControl() {
  TDrawCombobox::InitControl();
  SetVisible(false);
}

void TCellRadioButton::InitControl() {
  TDrawRadioButton::InitControl();
  SetVisible(false);
}

void TCellToggleSwitch::InitControl() {
  TDrawToggleSwitch::InitControl();
  SetVisible(false);
}

void TCellZoneClick::InitControl() {
  TTransparentZoneClick::InitControl();
  SetVisible(false);
}

void TCellButton::InitControl() {
  TDrawButton::InitControl();
  SetVisible(false);
}

void TCellButton::AttacherMenu(TKBPopupMenu* AMenu) {
  FMenu = AMenu;
  FMenuAttache = AMenu;
  FJetonMenu = AMenu ? AMenu->JetonVie() : std::weak_ptr<const bool>();
}

void TCellButton::DropDownMenu(int AX, int AY) {
  if (!FMenu) return;
  if (FMenu == FMenuAttache) {
    // The menu belongs to the list that declared it and may be gone by now.
    if (FJetonMenu.expired()) return;
    FMenuAttache->Popup(AX, AY);
    return;
  }
  if (auto* menu = dynamic_cast<TKBPopupMenu*>(FMenu)) menu->Popup(AX, AY);
}

}  // namespace orv
