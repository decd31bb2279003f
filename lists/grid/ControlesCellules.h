// The drawn controls in the variant the grid places inside its cells and
// titles: they start hidden, and the grid shows the ones a cell places at
// each paint and hides again those no cell placed. The grid's drawn-control
// manager makes them (CreerControleDessine) and owns them. GUI thread only.
#pragma once

#include <memory>

#include "ui/controls/DrawControlsSimples.h"
#include "ui/controls/DrawGroupButtons.h"
#include "ui/inputs/DrawCombobox.h"
#include "ui/inputs/DrawToggleSwitch.h"

namespace orv {

class THtmlDocument;
class TKBPopupMenu;

// A picture or a pictogram in a cell.
class TCellImage : public TDrawImage {
  ORV_CLASSE(TCellImage, TDrawImage)
public:
  using TDrawImage::TDrawImage;

  void InitControl() override;
};

// A row of grouped buttons in a cell.
class TCellGroupedButton : public TDrawGroupButtons {
  ORV_CLASSE(TCellGroupedButton, TDrawGroupButtons)
public:
  using TDrawGroupButtons::TDrawGroupButtons;

  void InitControl() override;
};

class TCellCheckbox : public TDrawCheckbox {
  ORV_CLASSE(TCellCheckbox, TDrawCheckbox)
public:
  using TDrawCheckbox::TDrawCheckbox;

  void InitControl() override;
};

// A combo box in a cell; while open, its drop-down list is the one the grid
// shares between its combo boxes.
class TCellComboBox : public TDrawCombobox {
  ORV_CLASSE(TCellComboBox, TDrawCombobox)
public:
  using TDrawCombobox::TDrawCombobox;

  void InitControl() override;
};

class TCellRadioButton : public TDrawRadioButton {
  ORV_CLASSE(TCellRadioButton, TDrawRadioButton)
public:
  using TDrawRadioButton::TDrawRadioButton;

  void InitControl() override;
};

class TCellToggleSwitch : public TDrawToggleSwitch {
  ORV_CLASSE(TCellToggleSwitch, TDrawToggleSwitch)
public:
  using TDrawToggleSwitch::TDrawToggleSwitch;

  void InitControl() override;
};

// An invisible clickable zone in a cell.
class TCellZoneClick : public TTransparentZoneClick {
  ORV_CLASSE(TCellZoneClick, TTransparentZoneClick)
public:
  using TTransparentZoneClick::TTransparentZoneClick;

  void InitControl() override;
};

// A push button in a cell or a title (the columns' title buttons).
class TCellButton : public TDrawButton {
  ORV_CLASSE(TCellButton, TDrawButton)
public:
  using TDrawButton::TDrawButton;

  void InitControl() override;
  // The menu a click opens under the button (FMenu), borrowed: the button
  // follows its life, so a menu freed first is no longer opened.
  void AttacherMenu(TKBPopupMenu* AMenu);
  // Pops the attached menu up at the screen point (AX, AY) when it is a
  // skinned popup menu still alive; any other object is ignored.
  void DropDownMenu(int AX, int AY) override;

private:
  TKBPopupMenu* FMenuAttache = nullptr;
  std::weak_ptr<const bool> FJetonMenu;
};

inline constexpr char16_t RS_HintSourceHtmlCellule[] = u"Voir le source HTML de la cellule";

// The button put on an HTML cell while the grid debugs its HTML: it keeps
// the cell's document (borrowed from the cell's record, which outlives the
// paint that frees the button).
class THtmlDebugButton : public TCellButton {
  ORV_CLASSE(THtmlDebugButton, TCellButton)
public:
  using TCellButton::TCellButton;

  THtmlDocument* FHtmlDoc = nullptr;
};

}  // namespace orv
