// The controls the console's small windows are laid out with, made the same way everywhere: a label
// fitted to its text, a one-line edit, and a push button of the dialogs' size. Each is owned by the
// window given and placed in the parent given. GUI thread only.
#pragma once

#include <initializer_list>
#include <utility>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBLabel;
class TKBListView;

TKBLabel& CreerLibelleDialogue(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AGauche,
                               int AHaut);
// ALongueurMax characters at most.
TKBEdit& CreerChampDialogue(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur,
                            int ALongueurMax);
// 80 x 22, its size kept; aligned on AAlign (alNone: placed at AGauche, AHaut) with the margins AMarges.
TKBButton& CreerBoutonDialogue(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption,
                               TModalResult AResultat, TAlign AAlign, const TRect& AMarges, int AGauche = 0,
                               int AHaut = 0);

// A list of rows in columns: each column's title (a resource text) and width.
TKBListView& CreerListeDialogue(TComponent& AProprietaire, TWinControl& AParent, const TRect& ALimites,
                                std::initializer_list<std::pair<StringView, int>> AColonnes);

}  // namespace orv
