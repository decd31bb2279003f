/*
 * Keeps two separate name tables, one for objects and one for interfaces, so a name may stand in
 * both. Lookups try the local table, then pass to the parent, which repeats the step; writes touch
 * the local table only.
 */
#include "foundation/serialisation/ContexteSerialisation.h"

#include "platform/rtl/Exceptions.h"

namespace orv {

TContexteSerialisation::TContexteSerialisation(Ref<IContexteSerialisation> AParent)
    : TObjetInterfacable(true), FParent(std::move(AParent)) {}

TObject* TContexteSerialisation::GetObjet(StringView ANom) {
  TObject* objet = nullptr;
  if (!TryGetObjet(ANom, objet)) throw Exception(String(SGenericItemNotFound));
  return objet;
}

void TContexteSerialisation::SetObjet(StringView ANom, TObject* AObjet) {
  // Null is never stored, so a name found here has an object. Removing a name uncovers the
  // parent's entry of that name, if it has one.
  if (AObjet) FObjets[String(ANom)] = AObjet;
  else FObjets.erase(String(ANom));
}

Ref<IInterface> TContexteSerialisation::GetInterface(StringView ANom) {
  Ref<IInterface> interface;
  if (!TryGetInterface(ANom, interface)) throw Exception(String(SGenericItemNotFound));
  return interface;
}

void TContexteSerialisation::SetInterface(StringView ANom, const Ref<IInterface>& AInterface) {
  if (AInterface) FInterfaces[String(ANom)] = AInterface;
  else FInterfaces.erase(String(ANom));
}

bool TContexteSerialisation::TryGetObjet(StringView ANom, TObject*& AObjet) {
  if (auto it = FObjets.find(String(ANom)); it != FObjets.end()) {
    AObjet = it->second;
    return true;
  }
  // With no match and no parent, AObjet keeps the caller's value, unlike in TryGetInterface.
  if (FParent) return FParent->TryGetObjet(ANom, AObjet);
  return false;
}

bool TContexteSerialisation::TryGetInterface(StringView ANom, Ref<IInterface>& AInterface) {
  AInterface = nullptr;
  if (auto it = FInterfaces.find(String(ANom)); it != FInterfaces.end()) {
    AInterface = it->second;
    return true;
  }
  if (FParent) return FParent->TryGetInterface(ANom, AInterface);
  return false;
}

}  // namespace orv
