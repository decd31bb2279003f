// The small pieces the e-mail settings windows are laid out with: a borderless panel of the
// parent's colour, a check box or radio button of one line, a secondary title, and the closing of a progress window.
// Each is owned by the window given and placed in the parent given. GUI thread only.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

class TKBPanelTitre;
class TKBSkinPanel;

TKBSkinPanel& CreerPanneauParametres(TComponent& AProprietaire, TWinControl& AParent, const TRect& ALimites);
TKBPanelTitre& CreerTitreSecondaire(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption,
                                    const TRect& ALimites);

template <class T>
T& CreerCase(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AGauche, int AHaut,
             int ALargeur) {
  auto& c = Creer<T>(AProprietaire);
  c.SetParent(&AParent);
  c.SetCaption(ACaption);
  c.SetBounds(AGauche, AHaut, ALargeur, 19);
  return c;
}

// Closes a progress window on every way out of the work it shows.
struct TFermetureProgression {
  Ref<IProgression> Progression;
  ~TFermetureProgression() {
    if (Progression) Progression->Masquer();
  }
};

}  // namespace orv
