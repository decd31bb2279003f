// A skin: the colour set a skinned window, frame or panel draws with, and
// the colours and style of its busy animation. The skin manager owns the
// skins; the skinned controls borrow them (TKBCustomSkinnable). GUI thread
// only.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/Classes.h"

namespace orv {

// The animation styles of the busy gauge.
ORV_ENUMERATION(TProgressionAnimation, uint8_t, at3CarresAdmin, atRotate, atAlternate, atSpeedVariation,
                atComboPapillon, atComboAbeille, atCarreKerbel);

// The neutral colour set: the one of a skin no set was given to yet.
const TJeuxCouleurs& JeuCouleursNeutre();

class TKBSkinData : public TComponent {
public:
  // Both colour sets neutral, the butterfly animation.
  explicit TKBSkinData(TComponent* AOwner);

  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  void SetJeuCouleurs(const TJeuxCouleurs& AJeu) { FJeuCouleurs = AJeu; }
  const TJeuxCouleurs& JeuCouleursAnimation() const { return FJeuCouleursAnimation; }
  void SetJeuCouleursAnimation(const TJeuxCouleurs& AJeu) { FJeuCouleursAnimation = AJeu; }
  TProgressionAnimation TypeAnimation() const { return FTypeAnimation; }
  void SetTypeAnimation(TProgressionAnimation AType) { FTypeAnimation = AType; }

private:
  TJeuxCouleurs FJeuCouleurs;
  TJeuxCouleurs FJeuCouleursAnimation;
  TProgressionAnimation FTypeAnimation = atComboPapillon;
};

}  // namespace orv
