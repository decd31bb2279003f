// The assistance as the screens below it reach it: the banners ask it for the provider of their
// entity's assistance actions, the journal viewer has it open the support mail. The assistance
// registers it in the application's extension dictionary at start-up; without it, the banners give
// no provider and the journal's support command stays hidden. GUI thread.
#pragma once

#include <cstdint>

#include "foundation/logging/FichierJointJournalEvenement.h"
#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"
#include "ui/controls/ActionAssistance.h"

namespace orv {

class TEntiteAdministrable;

// The kind of banner asking for a provider: the remote-servers list, the network controller's
// client, a data server with its base.
ORV_ENUMERATION(TypeBandeauAssistance, uint8_t, BA_ListeServeursADistance, BA_AdminServeurOV,
                BA_AdminServeurOVAvecBase);

class IServiceAssistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0577CE16-2D44-494F-AF19-ABB1E8961BDD}");

  // A new provider of the assistance actions of the entity (not owned; nil for none), whose
  // window shows the picture ANomLogo of the image cache; nil when the assistance has none for
  // that kind of banner.
  virtual Ref<IFournisseurActionsAssistance> CreerFournisseur(TypeBandeauAssistance ABandeau,
                                                              TEntiteAdministrable* AEntite,
                                                              const String& ANomLogo) = 0;
  // Opens the support mail about the entity (nil for none) with these attachments offered.
  virtual void LancerCourrierAssistance(TEntiteAdministrable* AEntite,
                                        const TypePiecesJointesCourrierAssistance& APiecesJointes) = 0;

protected:
  ~IServiceAssistance() = default;
};

}  // namespace orv
