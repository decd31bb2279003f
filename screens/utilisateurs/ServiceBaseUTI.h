// The users-base services the users screens call, taken from the loaded base's service provider at
// each call: without the base or the service, a French error says the server does not offer it.
#pragma once

#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/object/Interface.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_ListeUtilisateurs.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

template <class I>
Ref<I> ServiceBaseUTI(const TBaseXiUTI* ABase) {
  Ref<IInterface> service;
  Ref<I> typee;
  if (ABase != nullptr && ABase->TryGetServiceDeGuid(I::IID, service)) typee = Interroger<I>(service);
  if (!typee) throw EOperationImpossibleCS(LoadResString(RS_ServiceBaseUTIAbsent));
  return typee;
}

}  // namespace orv
