// Interfaces of the object model: the root IInterface, the reference Ref<T>
// that holds one counted reference, and the queries by interface identifier.
// Every service, result and serialisable object of the console is handled
// through these.
//
// Declaring an interface: an abstract class deriving (without `virtual`) from
// IInterface or from another interface, carrying its identifier, with only
// pure virtual methods:
//
//   class IResultat : public IInterface {
//   public:
//     static constexpr Guid IID = Guid::Litteral("{AC15BF1D-...}");
//     virtual String GetMessage() = 0;
//   };
//
// A class implements interfaces by deriving from them and listing them once
// in ORV_CLASSE (ClassInfo.h), which writes QueryInterface for it.
//
// Holding an interface: Ref<IResultat> (copy = one more reference, move = the
// same reference). Asking an object for another interface:
// Interroger<IErreur>(x) gives a Ref, nil when x does not provide it;
// Supports<IErreur>(x) only tests. At the level of identifiers (a GUID known
// only at run time), QueryInterface(iid, &p) hands over a counted pointer of
// the interface named by iid in p, as a void*.
#pragma once

#include <cassert>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/rtl/Guid.h"

namespace orv {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{00000000-0000-0000-C000-000000000046}");

  // S_OK and a counted pointer to the interface named by iid in *obj (to be
  // cast back to that interface's type), or E_NOINTERFACE and nil. Never raises.
  virtual HRESULT QueryInterface(const Guid& AIid, void** AObj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

protected:
  // Objects are freed by their count or their owner, never through an interface.
  ~IInterface() = default;
};

template <class I>
concept Interface = std::is_base_of_v<IInterface, I> && requires { I::IID; };

// The identifier of an interface type.
template <Interface I>
constexpr const Guid& ObtenirGuidInterface() {
  return I::IID;
}

// One counted reference to an interface (or to an object that carries
// _AddRef/_Release). Nil is the empty reference.
template <class T>
class Ref {
public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  // Takes one more reference on p. Explicit on purpose: an implicit
  // conversion would take and drop a reference on a fresh auto-free object
  // and free it behind its creator's back.
  explicit Ref(T* AP) noexcept(noexcept(AP->_AddRef())) : FPtr(AP) {
    if (FPtr) FPtr->_AddRef();
  }
  Ref(const Ref& AAutre) : Ref(AAutre.FPtr) {}
  Ref(Ref&& AAutre) noexcept : FPtr(std::exchange(AAutre.FPtr, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& AAutre) : Ref(static_cast<T*>(AAutre.get())) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& AAutre)
  noexcept : FPtr(AAutre.Detacher()) {}
  // An object's reference seen as its own IInterface (an object implementing
  // several interfaces has several IInterface bases: it names its own).
  template <class U>
  requires std::is_same_v<T, IInterface> &&(!std::is_convertible_v<U*, T*>)&&requires(U* AU) {
    { AU->CommeIInterface() } -> std::same_as<IInterface*>;
  }
  Ref(const Ref<U>& AAutre) : Ref(AAutre ? AAutre->CommeIInterface() : nullptr) {}
  ~Ref() { reset(); }

  Ref& operator=(const Ref& AAutre) {
    Ref(AAutre).swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& AAutre) noexcept {
    Ref(std::move(AAutre)).swap(*this);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Adopts a pointer whose reference was already counted (a QueryInterface
  // result): no further _AddRef.
  static Ref Adopter(T* AP) noexcept {
    Ref r;
    r.FPtr = AP;
    return r;
  }
  // Gives the reference up without releasing it; the caller now owns it.
  [[nodiscard]] T* Detacher() noexcept { return std::exchange(FPtr, nullptr); }

  void reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->_Release();
  }
  void reset(T* AP) { Ref(AP).swap(*this); }
  void swap(Ref& AAutre) noexcept { std::swap(FPtr, AAutre.FPtr); }

  T* get() const noexcept { return FPtr; }
  T* operator->() const noexcept {
    assert(FPtr);
    return FPtr;
  }
  T& operator*() const noexcept {
    assert(FPtr);
    return *FPtr;
  }
  explicit operator bool() const noexcept { return FPtr != nullptr; }

  template <class U>
  friend bool operator==(const Ref& AA, const Ref<U>& AB) noexcept {
    return AA.get() == AB.get();
  }
  friend bool operator==(const Ref& AA, std::nullptr_t) noexcept { return AA.FPtr == nullptr; }

private:
  T* FPtr = nullptr;
};

// The interface I of an object or of another interface: a counted reference,
// nil when the object is nil or does not provide I.
template <Interface I, class S>
Ref<I> Interroger(S* AObjet) {
  if (!AObjet) return nullptr;
  void* p = nullptr;
  if (AObjet->QueryInterface(I::IID, &p) != S_OK || !p) return nullptr;
  return Ref<I>::Adopter(static_cast<I*>(p));
}

template <Interface I, class S>
Ref<I> Interroger(const Ref<S>& AObjet) {
  return Interroger<I>(AObjet.get());
}

template <Interface I, class S>
bool Supports(S* AObjet) {
  return static_cast<bool>(Interroger<I>(AObjet));
}

template <Interface I, class S>
bool Supports(const Ref<S>& AObjet) {
  return Supports<I>(AObjet.get());
}

template <Interface I, class S>
bool Supports(S* AObjet, Ref<I>& AResultat) {
  AResultat = Interroger<I>(AObjet);
  return static_cast<bool>(AResultat);
}

template <Interface I, class S>
bool Supports(const Ref<S>& AObjet, Ref<I>& AResultat) {
  return Supports<I>(AObjet.get(), AResultat);
}

namespace detail {
// Interface table of one class: hands out the listed interface whose
// identifier is asked for. Used by ORV_CLASSE.
template <class... I, class C>
bool ObtenirParmi(C* AObjet, const Guid& AIid, void** AObj) {
  static_assert((Interface<I> && ...), "ORV_CLASSE lists interfaces only");
  static_assert((std::is_base_of_v<I, C> && ...), "the class does not derive from a listed interface");
  return ((AIid == I::IID ? (AObjet->_AddRef(), *AObj = static_cast<I*>(AObjet), true) : false) || ...);
}
}  // namespace detail

}  // namespace orv
