#include "foundation/properties/OptionsAdminServeur.h"

namespace orv {

ORV_OPTIONS(TypeOptionsAdminServeur, u"Options Admin Serveur",
            (debug, u"active le mode de debug"),
            (ForcerVisibiliteBarre, u"Force la visibilité de la barre de contrôle"));

TypeOptionsAdminServeur& OptionsAdminServeur() {
  static TypeOptionsAdminServeur options;
  return options;
}

}  // namespace orv
