// The remote-administration client of a data-server entity: a copy of the server's settings for
// remote consoles (listening, address and port, the IP blocks allowed) and of the message the
// server gives with them, for the remote-administration frame. Refreshed with the entity's complete
// refreshes; kept as they were while the server does not offer the service. Failures reach the
// entity's refresh service. GUI thread only.
#pragma once

#include <memory>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TGestionASAdministrationADistance : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TGestionASAdministrationADistance, TObjetInterfacable, IActualisable)
public:
  // Makes the client of AGestion and registers it under this class (owned by the entity, told of
  // its complete refreshes); answers it.
  static TGestionASAdministrationADistance* Creer(TGestionServeurAdministre& AGestion);
  TGestionASAdministrationADistance(const TGestionASAdministrationADistance&) = delete;
  TGestionASAdministrationADistance& operator=(const TGestionASAdministrationADistance&) = delete;

  // ---- IActualisable
  void Actualiser() override;

  const TypeParametresAdministrationDistance& ParametresAdministration() const { return FParametresAdministration; }
  const TypeBlocsIp& BlocsIpAutorisees() const { return FBlocsIpAutorisees; }
  const String& Message() const { return FMessage; }

protected:
  explicit TGestionASAdministrationADistance(TGestionServeurAdministre& AGestion)
      : TObjetInterfacable(false), FGestionServeurAdministre(&AGestion) {}

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  TypeParametresAdministrationDistance FParametresAdministration;
  TypeBlocsIp FBlocsIpAutorisees;
  String FMessage;
};

}  // namespace orv
