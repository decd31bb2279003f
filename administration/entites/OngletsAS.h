// What the server bar's tab strip decides without drawing: the display a click on a tab shows, the
// tab's geometry and which of its three images it draws.
#pragma once

#include <cstdint>

#include "foundation/affichage/GroupesOngletsAffichages.h"

namespace orv {

enum TypeImageOngletAS : uint8_t { IOA_Normale, IOA_Active, IOA_Inactive };

// The inactive image when the tab or the strip is disabled, the active one when the tab is current
// or under the mouse, else the normal one.
TypeImageOngletAS ChoisirImageOngletAS(bool AOngletActif, bool ABandeActive, bool ACourant, bool ASurvole);

struct TypeGeometrieOngletAS {
  int32_t Hauteur = 0;
  // The text's rectangle, relative to the tab.
  int32_t GaucheTexte = 0;
  int32_t BasTexte = 0;
};

// AHauteurTexte: the height of the text's rectangle; AHauteurZero: the height of "0" in the tab's
// font.
TypeGeometrieOngletAS GeometrieOngletAS(int32_t ALargeurIcone, int32_t AHauteurIcone, int32_t AHauteurTexte,
                                        int32_t AHauteurZero);

// The display a click on AOnglet shows: the tab itself when its pages show nothing, else their
// current display.
TObjetAffichage* AffichageSurClicOngletAS(TObjetAffichage& AOnglet);

}  // namespace orv
