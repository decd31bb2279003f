// What this folder uses of the communication layer, which comes later and
// builds on it: the notification of modification commands that servers
// broadcast, and the multicast invokers through which notifications reach
// their subscribers. The communication layer implements these interfaces.
#pragma once

#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

// Broadcast by a server to every client holding a copy of a base it changed:
// AFluxCommandes, the serialised modification commands of the base;
// AIdProxiesSource, the proxies through which the change was made.
ORV_INTERFACE_INVOCABLE(INotifieurCSCommandesModifications, IInterface, "{CCBFE932-8EE8-4D2B-B508-1F3C99D3E8D7}",
  (void, SurNotificationCommandes, (const, TBytes, AFluxCommandes), (const, Guid, AIdProxiesSource)));

// The multicast invoker of one notification interface: what is called on its
// broadcaster is called on every subscriber, in their order.
class IInvocateurMultiple : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{BF2E16FC-7DAC-44A1-AA98-4BD0395EBD85}");
  // The object to call: it answers the notification interface, and each of
  // its methods broadcasts.
  virtual Ref<IInterface> GetDiffuseur() = 0;
  virtual int32_t NombreAbonnes() = 0;
  // Adds a subscriber at the head or at the end; false, and nothing changed,
  // when it is already there.
  virtual bool Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) = 0;
  // Removes a subscriber; whether it was there.
  virtual bool Retirer(const Ref<IInterface>& AAbonne) = 0;
  virtual void Vider() = 0;
  // While suspended (counts nest) calls reach nobody.
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

class IGestionnaireInvocateursMultiples : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B9BACBD6-9A9C-4948-AFC9-46D7DD90F643}");
  // The invoker of the notification interface AIID, created on first use.
  virtual Ref<IInvocateurMultiple> GetInvocateur(const Guid& AIID) = 0;
};

}  // namespace orv
