#include "lists/grid/ControlesCellules.h"

namespace orv {

void TCellButton::InitControl() {
  TDrawButton::InitControl();
  SetVisible(false);
}

}  // namespace orv
