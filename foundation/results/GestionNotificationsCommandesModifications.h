// Keeps a client copy of a base (the users database of the console) up to
// date: when a server changes the base it broadcasts the serialised
// modification commands with the identifier of the proxies that made the
// change; this subscriber hands them to the base's command reader, which
// replays them into the local tables, telling it whether the change came
// from this very client.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "foundation/results/ServicesCommunication.h"

namespace orv {

class TGestionNotificationsCommandesModifications : public TObjetInterfacable,
                                                    public INotifieurCSCommandesModifications {
  ORV_CLASSE(TGestionNotificationsCommandesModifications, TObjetInterfacable, INotifieurCSCommandesModifications)
public:
  // Creates the subscriber of the net base: registered under its class in
  // the in-memory base, which owns it and frees it with itself, and
  // subscribed to the base's broadcast of modification commands until then.
  // The answer is borrowed.
  static TGestionNotificationsCommandesModifications* Creer(INetBase& ANetBase);

  // Unsubscribes.
  ~TGestionNotificationsCommandesModifications() override;

  // Replays the commands, unless the base has no command reader or there
  // are none.
  void SurNotificationCommandes(const TBytes& AFluxCommandes, const Guid& AIdProxiesSource) override;

  // Built owned (not auto-free) by Creer.
  explicit TGestionNotificationsCommandesModifications(INetBase& ANetBase);

private:
  Ref<IInvocateurMultiple> Invocateur();

  INetBase& FNetBase;
  IBaseXi& FBaseXi;
};

}  // namespace orv
