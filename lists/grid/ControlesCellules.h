// The drawn controls in the variant the grid places inside its cells and
// titles: they start hidden, and the grid shows the ones a cell places at
// each paint and hides again those no cell placed. The grid's drawn-control
// manager makes them (CreerControleDessine) and owns them. GUI thread only.
#pragma once

#include "ui/controls/DrawControlsSimples.h"
#include "ui/controls/DrawGroupButtons.h"
#include "ui/inputs/DrawCombobox.h"
#include "ui/inputs/DrawToggleSwitch.h"

namespace orv {

class THtmlDocument;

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
  // Only the console's pop-up menu opens from a cell's button: any other
  // object attached as its menu is ignored.
  void DropDownMenu(int AX, int AY) override;
};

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
