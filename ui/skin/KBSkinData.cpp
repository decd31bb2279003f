#include "ui/skin/KBSkinData.h"

#include "ui/drawing/GestionCouleurs.h"

namespace orv {

const TJeuxCouleurs& JeuCouleursNeutre() {
  // The second of the predefined sets, the grey one named "NEUTRE".
  return GetJeuxCouleursPredefinis()[1];
}

TKBSkinData::TKBSkinData(TComponent* AOwner)
    : TComponent(AOwner), FJeuCouleurs(JeuCouleursNeutre()), FJeuCouleursAnimation(JeuCouleursNeutre()) {}

}  // namespace orv
