// The users-base services the users import calls, taken from the base's service provider at each
// call: a service the provider lacks (or that does not answer the interface) raises, and the import
// counts that value as not stored, as for any refusal of the server.
#pragma once

#include "database/base/BaseXi.h"
#include "foundation/object/Interface.h"
#include "import_export/utilisateurs/Chaines_ImportUtilisateurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Ressources.h"

namespace orv {

template <class I>
Ref<I> ServiceImportUTI(const TBaseXi& ABase) {
  Ref<IInterface> service;
  Ref<I> typee;
  if (ABase.TryGetServiceDeGuid(I::IID, service)) typee = Interroger<I>(service);
  if (!typee) throw Exception(LoadResString(RS_ServiceBaseUtilisateursAbsent));
  return typee;
}

}  // namespace orv
