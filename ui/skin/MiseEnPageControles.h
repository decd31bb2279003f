// The layout routines dialogs, panels, group boxes and frames use to size
// and stack their content, to bring a control into view through its
// scrolling parents, and to find the window that should own a new dialog.
// GUI thread only.
#pragma once

#include <vector>

#include "platform/rtl/Types.h"

namespace orv {

class TComponent;
class TControl;
class TCustomForm;
class TWinControl;

// The width and height the container needs to show its visible children:
// the sizes of its side-aligned children added up around the client-aligned
// one, at least the widest top or bottom child and the tallest left or right
// one, and at least the farthest edges of its unaligned children (counted
// from the content rectangle of a container whose content does not start at
// its client origin). With ARecursif the children holding children count
// with their own content's size. Realises the container's window.
TPoint CalculerTailleContenu(TWinControl* AConteneur, bool ARecursif);
// The same, plus the control's margins (when it aligns with them) and its
// padding.
TPoint TailleContenuAvecMarges(TWinControl* AControle, bool ARecursif);

// Sizes the control so that its client area is ALargeur x AHauteur, its borders kept.
void DefinirTailleClient(TControl& AControle, int ALargeur, int AHauteur);
// A control that fits its content takes the size its alignment leaves it: both sides unaligned,
// the height at the top or bottom, the width at the left or right, nothing filling its parent.
void AjusterTailleSelonAlignement(TControl& AControle, int ALargeur, int AHauteur);

// Stacks the side-aligned controls one after the other in the order given,
// from the padding (or the content rectangle) of their parent, their tab
// order renumbered from the smallest among them; answers the position after
// the last one. Nothing is changed and 0 is answered when the list is
// empty, when the controls do not share their parent and alignment, or when
// that alignment is not top, bottom, left or right.
int OrdonnerControlesAlignes(const std::vector<TControl*>& AControles);

// The form that should own a new dialog: the top-most visible modal form
// other than AExclue, else the main form; nullptr without either.
TCustomForm* FicheDuDessus(TCustomForm* AExclue);
// FicheDuDessus(nullptr), or the application component when there is no
// form (nullptr without an application): the owner of new forms.
TComponent* FicheDuDessusOuApplication();

// Scrolls each scrolling parent, while the parents are visible, so that the
// control shows: the control itself in the first, then each scrolling
// parent in the next.
void RendreVisibleDansParents(TControl* AControle);

}  // namespace orv
