// TObjetInterfacable, the root of nearly every class of the console: an object
// that is also an IInterface with its own reference count, and that can be
// attached as a part to a container object which then carries its count.
//
// Two life cycles:
// - auto-free (built with true): held only through Ref<>; frees itself when
//   its last reference goes. Create it with Creer<T>(true, ...), which returns
//   the first reference.
// - owned (built with false): the owner holds it in a std::unique_ptr built by
//   CreerPossede<T>(false, ...); references taken meanwhile do not free it,
//   and they must all be gone when the owner frees it (an owner that cannot
//   know hands it over with `p.release()->LibererDesQuePossible()`).
// Creer, CreerPossede and the class factories all call AfterConstruction,
// which marks the object constructed: until then a count returning to zero
// (a constructor that lends itself out) never frees it.
//
// Parts: an owner creates a part auto-free and attaches it in its constructor
// (partie->AttacherAuConteneur(CommeIInterface(), ...)); from then on the
// part's references count on the owner, and the owner's destructor frees the
// part with LibererPartie. TObjetInterfacableExtensible does both for its
// extensions.
//
// Declaring a class: see ClassInfo.h (ORV_CLASSE). Its constructor takes the
// auto-free flag and passes it on:
//   class TMonService : public TObjetInterfacable, public IMonService {
//     ORV_CLASSE(TMonService, TObjetInterfacable, IMonService)
//   public:
//     explicit TMonService(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
//   };
//   Ref<IMonService> s = Creer<TMonService>(true);
//
// Reference counts are atomic, so an object may be handed from one thread to
// another; its content is still used by one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"

namespace orv {

class IAvecConteneur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  // The container (a counted reference), nil when the object is not attached.
  virtual Ref<IInterface> GetConteneur() = 0;
  // Attaches the object once to AConteneur, which takes its count over; with
  // AInterrogerViaConteneur the container also answers its interface queries.
  virtual bool AttacherAuConteneur(IInterface* AConteneur, bool AInterrogerViaConteneur) = 0;
};

class TObjetInterfacable : public TObject, public IAvecConteneur {
  ORV_CLASSE(TObjetInterfacable, TObject)
public:
  using SignatureConstructeur = TObjetInterfacable*(bool);

  explicit TObjetInterfacable(bool AAutoLiberation) noexcept : FLibererSiNonReference(AAutoLiberation) {}
  ~TObjetInterfacable() override;

  // IInterface. A subclass that overrides one of these changes the behaviour
  // of every reference to the object.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  // The interfaces the object provides itself (the out value is cleared
  // first): those of its class's table, then, in subclasses that override it,
  // interfaces found at run time (extensions, generated proxies).
  virtual bool ObtenirInterface(const Guid& AIid, void** AObj);
  // The class's interface table: written by ORV_CLASSE for the interfaces it
  // lists, then the parent's.
  virtual bool ObtenirInterfaceDeClasse(const Guid& AIid, void** AObj);

  // IAvecConteneur.
  Ref<IInterface> GetConteneur() override;
  bool AttacherAuConteneur(IInterface* AConteneur, bool AInterrogerViaConteneur) override;

  // Frees the object now when nothing holds it, otherwise makes it free
  // itself on its last release. Does nothing once destruction has begun.
  void LibererDesQuePossible();

  void AfterConstruction() override;
  // Refuses a second destruction (RS_DoubleDestruction_S); from then on,
  // releases never start a destruction.
  void BeforeDestruction() override;

  // The object's own IInterface (its identity for comparisons).
  IInterface* CommeIInterface() noexcept { return static_cast<IAvecConteneur*>(this); }
  int32_t RefCount() const noexcept { return FRefCount.load(std::memory_order_relaxed); }

protected:
  // For destructors that release references to the object itself: releases
  // made from now on never free it again.
  void MarquerDestructionCommencee() noexcept;
  // For the destructor of a container: frees a part attached to it (when the
  // part is auto-free; an owned part is left to its owner) by taking and
  // releasing a reference on it. Every container frees its parts this way.
  void LibererPartie(IAvecConteneur* APartie);

private:
  // Runs BeforeDestruction, then destroys the object.
  void Detruire();
  bool ConteneurEnDestruction() const;

  std::atomic<int32_t> FRefCount{0};
  IInterface* FConteneur = nullptr;  // not counted
  // The class of the complete object, kept for the messages of its destructor
  // (which no longer knows it); nil until AfterConstruction.
  const ClassInfo* FClasse = nullptr;
  bool FInterrogerViaConteneur = false;
  bool FLibererSiNonReference;
  bool FConstruit = false;
  bool FDestructionCommencee = false;
};

// A class may learn the complete class Creer builds (a member template
// ApresCreation<T>, run before AfterConstruction): what depends on which of
// its virtual functions the complete class overrides is then known.
template <class T>
concept AvecApresCreation = requires(T& AObjet) {
  AObjet.template ApresCreation<T>();
};

// Builds an auto-free object and returns its first reference. Only for
// interfaced objects: components have their own Creer taking an owner.
template <class T, class... A>
requires std::is_base_of_v<TObjetInterfacable, T> Ref<T> Creer(A&&... AArgs) {
  T* objet = new T(std::forward<A>(AArgs)...);
  if constexpr (AvecApresCreation<T>) objet->template ApresCreation<T>();
  objet->AfterConstruction();
  return Ref<T>(objet);
}

// Reports a fault of the program that cannot be raised (inside a destructor):
// written to the error output, and stops a debug build.
void SignalerErreurInterne(StringView AMessage) noexcept;

}  // namespace orv
