// Serialisation contexts: named objects and interfaces lent to the objects
// being read, so that they can rebuild references to what lives on the
// reading side (the communication partner that owns a service proxy, the
// base and the session manager of a database). A formatter carries one
// context; a context looks up its parent chain for what it lacks.
#pragma once

#include <unordered_map>

#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class IContexteSerialisation : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{665A926C-FCCC-4A68-93AB-744271BB08A1}");
  // The object under the name here or up the parent chain; raises
  // SGenericItemNotFound ("Élément introuvable") when none.
  virtual TObject* GetObjet(StringView ANom) = 0;
  // Registers or replaces the object (not owned); nil removes the name.
  virtual void SetObjet(StringView ANom, TObject* AObjet) = 0;
  virtual Ref<IInterface> GetInterface(StringView ANom) = 0;
  virtual void SetInterface(StringView ANom, const Ref<IInterface>& AInterface) = 0;
  virtual bool TryGetObjet(StringView ANom, TObject*& AObjet) = 0;
  // The out value is cleared first.
  virtual bool TryGetInterface(StringView ANom, Ref<IInterface>& AInterface) = 0;
};

// Built auto-free: Ref<IContexteSerialisation> c = Creer<TContexteSerialisation>(parent).
// Names compare exactly, case included. It keeps its parent alive and does
// not own the named objects.
class TContexteSerialisation : public TObjetInterfacable, public IContexteSerialisation {
  ORV_CLASSE(TContexteSerialisation, TObjetInterfacable, IContexteSerialisation)
public:
  explicit TContexteSerialisation(Ref<IContexteSerialisation> AParent);

  TObject* GetObjet(StringView ANom) override;
  void SetObjet(StringView ANom, TObject* AObjet) override;
  Ref<IInterface> GetInterface(StringView ANom) override;
  void SetInterface(StringView ANom, const Ref<IInterface>& AInterface) override;
  bool TryGetObjet(StringView ANom, TObject*& AObjet) override;
  bool TryGetInterface(StringView ANom, Ref<IInterface>& AInterface) override;

private:
  std::unordered_map<String, TObject*> FObjets;
  std::unordered_map<String, Ref<IInterface>> FInterfaces;
  Ref<IContexteSerialisation> FParent;
};

}  // namespace orv
