/*
 * Declares two options, debug mode and a forced control bar, and gives callers a modifiable
 * reference to the single instance they all share.
 */
#include "foundation/properties/OptionsAdminServeur.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

ORV_OPTIONS(TypeOptionsAdminServeur, u"Options Admin Serveur",
            (debug, u"active le mode de debug"),
            (ForcerVisibiliteBarre, u"Force la visibilité de la barre de contrôle"));

namespace {
TInstanceGlobale<TypeOptionsAdminServeur> GOptionsAdminServeur;
}  // namespace

TypeOptionsAdminServeur& OptionsAdminServeur() { return GOptionsAdminServeur.Obtenir(); }

}  // namespace orv
