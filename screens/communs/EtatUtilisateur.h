// How the users lists show a user's state: the font of a deactivated or deleted user, the colour
// of a deactivated user's pastille, and the pictogram of each double-authentication mode.
#pragma once

#include <cstdint>

#include "lists/selection/TypesListeSelec.h"
#include "platform/vcl/Graphics.h"
#include "users/login/DoubleAuthentification.h"

namespace orv {

class TEtatUTIBase {
public:
  enum class TMode : uint8_t { desactive, supprime, ras };

  // Red for a deactivated user, silver for a deleted one, no colour of its own otherwise.
  static TColor NewFontColor(TMode AMode);
  // The styles given, for every state.
  static TFontStyles NewFontStyles(TMode AMode, TFontStyles AStyles);
  static TColor EstDesactiveCouleurPastille() { return 255; }
};

class TEtatUTIDessin : public TEtatUTIBase {
public:
  class TSetTypeOptionsAffichageCellule {
  public:
    // A deactivated user's cell: its font colour and styles.
    static void Desactive(TypeOptionsAffichageCellule& AOptions);
  };
};

// The glyph of the pictogram font that shows a double-authentication mode; 0 for none.
uint16_t PictoModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode);

}  // namespace orv
