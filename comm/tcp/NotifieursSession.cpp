/*
 * Each constructor builds one multicast invoker from the service description of its notification
 * interface and keeps it as IInvocateurMultiple, so that subscribers and the broadcasting entity
 * meet on the same object.
 */
#include "comm/tcp/NotifieursSession.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

TNotifieurChangementSession::TNotifieurChangementSession()
    : TObjetInterfacable(true),
      FInvocateur(Interroger<IInvocateurMultiple>(
          TInvocateurMultiple::CreerPour(InfoServiceInvocable<INotifSession>(), geiAbandonner, nullptr))) {}

TNotifieurEventImpactantSession::TNotifieurEventImpactantSession()
    : TObjetInterfacable(true),
      FInvocateur(Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
          InfoServiceInvocable<INotifImpactSessionsUtilisateur>(), geiAbandonner, nullptr))) {}

}  // namespace orv
