// Extensions: services found by interface rather than by class.
//
// TDictionnaireExtensions maps an interface identifier to the object that
// provides it; the application's process-wide dictionary
// (TSingletonDictionnaireExtensions) holds every application-wide service and
// serves only the thread that used it first. Typed lookups:
//   Ref<IServiceX> s = dictionnaire.Get<IServiceX>();          // raises when missing
//   Ref<IServiceX> s = dictionnaire.Get<IServiceX>(true);      // nil when missing
//
// TObjetInterfacableExtensible lets parts be attached to one object under an
// identifier: the part shares the object's count and life, and a query on the
// object (or on any of its parts) also finds the parts' interfaces.
#pragma once

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

class IInterfaceExtensible : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E9500582-8844-43F5-AF12-3923B0E5892D}");
  // Attaches AExtension to this object under AGuid, when it provides that
  // interface and AGuid is still free; false when it is already attached
  // (to any container: one part, one identifier).
  virtual bool AjouterExtension(const Guid& AGuid, const Ref<IAvecConteneur>& AExtension) = 0;
};

// A required extension is missing. Never to be swallowed.
ORV_EXCEPTION(EExtensionNonSupportee_GraveNePasIgnorer, Exception);

class TDictionnaireExtensions : public TObject {
  ORV_CLASSE(TDictionnaireExtensions, TObject)
public:
  // The argument is accepted for compatibility and has no effect.
  explicit TDictionnaireExtensions(bool AOrdreStrictSuppressions = false);

  // Removes every entry holding that very reference.
  virtual void SupprimerExtensionObjet(IInterface* AExtension);
  // A nil extension is ignored; an identifier already present raises EListError.
  virtual void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension);
  // AjouterExtension for each identifier in order (a failure leaves the
  // earlier ones entered).
  virtual void AjouterExtensions(std::initializer_list<Guid> AGuids, const Ref<IInterface>& AExtension);
  // The object entered under AGuid leaves the dictionary under every
  // identifier; an unknown identifier does nothing.
  virtual void SupprimerExtension(const Guid& AGuid);

  bool Connait(const Guid& AGuid) const;
  // The interface AGuid of the entry (a counted pointer in *AExtension,
  // cleared first): false when absent or when the object does not really
  // provide it.
  bool TryGetNonType(const Guid& AGuid, void** AExtension) const;
  // As TryGetNonType; when that fails, nil with AAutoriserNil, otherwise
  // EExtensionNonSupportee_GraveNePasIgnorer naming the identifier.
  void GetNonType(const Guid& AGuid, bool AAutoriserNil, void** AExtension) const;

  template <Interface I>
  bool TryGet(Ref<I>& AExtension) const {
    void* p = nullptr;
    const bool trouve = TryGetNonType(I::IID, &p);
    AExtension = Ref<I>::Adopter(static_cast<I*>(p));
    return trouve;
  }
  template <Interface I>
  Ref<I> Get(bool AAutoriserNil = false) const {
    void* p = nullptr;
    GetNonType(I::IID, AAutoriserNil, &p);
    return Ref<I>::Adopter(static_cast<I*>(p));
  }

  bool EstVide() const { return FExtensions.empty(); }
  void Vider();

protected:
  // The entries, for dictionaries that walk them.
  const std::unordered_map<Guid, Ref<IInterface>>& Entrees() const { return FExtensions; }

private:
  std::unordered_map<Guid, Ref<IInterface>> FExtensions;
};

// The application's dictionary. Confined to the first thread that uses it.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
public:
  // The dictionary, created on first use. From any thread but the owner:
  // raises "On ne doit pas accéder aux extensions plusieurs threads.".
  static TDictionnaireExtensions& GetDictionnaireExtensions(bool AOrdreStrictSuppressions = false);
  static bool Connait(const Guid& AGuid);
  static void AjouterExtensions(std::initializer_list<Guid> AGuids, const Ref<IInterface>& AExtension);
  static void SupprimerExtension(const Guid& AGuid);

  // Frees the dictionary; a later use creates an empty one. The owner thread
  // stays.
  static void Finaliser();

private:
  static inline TInstanceGlobale<TDictionnaireExtensions> FDictionnaire;
};

class TObjetInterfacableExtensible : public TObjetInterfacable, public IInterfaceExtensible {
  ORV_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable, IInterfaceExtensible)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Frees the auto-free extensions (owned ones are left to their owners).
  ~TObjetInterfacableExtensible() override;

  bool AjouterExtension(const Guid& AGuid, const Ref<IAvecConteneur>& AExtension) override;
  // Own interfaces first, then the extension added under iid.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

private:
  struct TExtension {
    Guid FGuid;
    void* FInterface;              // the interface FGuid of the part, not counted
    IAvecConteneur* FPartie;       // the same part, for its count
  };
  std::vector<TExtension> FExtensions;
};

}  // namespace orv
