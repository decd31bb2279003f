// How the skinned controls are made ready when they are created (buffering,
// what they take of the platform style, their default sizes), how a form is
// prepared, how a control is given the focus without failing, and the
// outline drawn over a control being designed. GUI thread only.
#pragma once

#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"

namespace orv {

class TCanvas;

// Nothing for nil. The parent's background no longer shows through, no
// double buffering of its own or from the parent, and the style elements
// given (frames: client and border; skinned panels: none).
void PreparerControleFenetre(TWinControl* AControle, TStyleElements AStyleElements);
// Then 60 x 20 at the current position (edits, check boxes, radio buttons).
void PreparerControleStandard(TWinControl* AControle, TStyleElements AStyleElements);
// Client and border, 69 x 22 at the current position (buttons).
void PreparerBouton(TWinControl* AControle);
// Every form: the theme background, the border of the platform style only
// (none where the platform draws no themed frame or themes are off), the
// standard font at height -11.
void PreparerFiche(TControl* AControle);

// Gives the focus to a control that has a window, is neither destroyed nor
// designed, and is visible and enabled with its parents; a refusal of the
// platform (EInvalidOperation) is not an error. Whether the control has the
// focus afterwards.
bool DonnerFocus(TWinControl* AControle);

// The outline of a control at design time: its client rectangle dotted and,
// with option 1 its name and class, with option 2 its bounds, unless option 4
// is set and the control holds children. AVertical: 0 top, 1 bottom, 2 centre.
inline constexpr int kContourNomClasse = 1;
inline constexpr int kContourLimites = 2;
inline constexpr int kContourSansTexteSiEnfants = 4;
void DessinerContourDebug(TCanvas& ACanvas, const TControl& AControle, int AOptions, TAlignment AAlignementH,
                          int AVertical);

}  // namespace orv
