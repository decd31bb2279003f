// The drawn controls in the variant the grid places inside its cells and
// titles: they start hidden, and the grid shows the ones a cell places at
// each paint. GUI thread only.
#pragma once

#include "ui/controls/DrawControlsSimples.h"

namespace orv {

// A push button in a cell or a title (the columns' title buttons).
class TCellButton : public TDrawButton {
  ORV_CLASSE(TCellButton, TDrawButton)
public:
  using TDrawButton::TDrawButton;

  void InitControl() override;
};

}  // namespace orv
