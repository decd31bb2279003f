// Closing every secondary window of the console above a form (menus,
// dialogs, message boxes, and the windows of other programs that ours own),
// then leaving the edit in progress: done before a deferred treatment runs
// and when the link to the controller changes state. GUI thread only.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TControl;
class TCustomComboBox;
class TCustomForm;
struct TFenetreEtrangere;

// Closes the secondary windows above AFiche (nil: above the main form): the
// visible forms of the screen other than AFiche, the main form and forms
// with a parent; the application's other visible top-level windows (menus,
// drop-down lists, hints); under X11 the other programs' windows ours own.
// Utility windows of other software are never closed (ClasseFenetreRetenue).
// Then leaves the edit in progress, cancelled. Answers whether a window was
// found to close or an edit was in progress.
bool FermerFenetresEtSortirSaisie(TCustomForm* AFiche);

// Closes the form at once, whatever its close query answers: a modal form
// gets mrCancel, another is hidden. Nothing for nil or the main form.
void FermerFiche(TCustomForm* AFiche);

// Asks another program's window to close: only through the window manager's
// close request, the one request that cannot answer a question of that
// program in its place (a "save changes?" prompt keeps its data). Whether
// the request was sent.
bool FermerFenetreEtrangere(const TFenetreEtrangere& AFenetre);

// Whether a window of this class may be closed: every class but the utility
// windows other software puts beside ours.
bool ClasseFenetreRetenue(StringView AClasse);

// The combo box whose drop-down list, shown as a window of its own, is or
// holds AControle; nil for any other control.
TCustomComboBox* ComboDeListeDeroulante(TControl* AControle);

}  // namespace orv
