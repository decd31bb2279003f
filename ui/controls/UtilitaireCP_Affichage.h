// Fitting a grid panel to its content: the list screens lay their criteria out in a grid panel,
// then give each row the height of its tallest control, each column the width of its widest, and
// the panel the client size of the whole. A control spanning several rows or columns gives what the
// spanned ones lack to the last of them. GUI thread only.
#pragma once

#include "ui/controls/KBGridPanel.h"

namespace orv {

// A control spanning the rows or columns FIndexSpanDebut to FIndexSpanFin, which needs FDimSpan
// pixels across them.
struct TypeSpanAjust {
  int FIndexSpanDebut = 0;
  int FIndexSpanFin = 0;
  int FDimSpan = 0;

  // The spanned rows (AColonnes false) or columns of APanel: what the first ones give is taken off
  // the need; once one alone covers what is left nothing changes, else the last one grows to it.
  void Repartir(TKBCustomGridPanel& APanel, bool AColonnes) const;
};

// Rows and columns made absolute at their controls' sizes, then the panel's client size (its
// width only when its alignment does not impose it: aligned top, bottom or client, the last column
// keeps its sizing and takes what is left). Nothing for nil or a hidden panel.
void AjusterGridPanelAuContenu(TKBCustomGridPanel* APanel);

}  // namespace orv
