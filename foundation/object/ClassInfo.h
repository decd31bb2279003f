// Class information: what the console knows of a class at run time. Objects
// travel between processes under the name of their class, so every class that
// is written, read, named in a message or looked up by class carries a
// ClassInfo: its original name (the one the servers know; it travels
// upper-cased), its parent, and the factory that plays the part of a virtual
// constructor. A class reference is a `const ClassInfo*`.
//
// Declaring a class: ORV_CLASSE first in the class body, with the parent and
// the interfaces the class adds (none for a plain object):
//
//   class TErreur : public TResultat, public IErreur {
//     ORV_CLASSE(TErreur, TResultat, IErreur)
//   public:
//     ...
//   };
//
// The macro gives StaticClassType() and ClassType(), and, when interfaces are
// listed, the class's interface table (ObtenirInterfaceDeClasse: those
// identifiers, then the parent's) and the single final overriders of
// QueryInterface/_AddRef/_Release that C++ needs because interfaces are not
// inherited virtually. What follows the macro is public until said otherwise.
// Interfaces found at run time (extensions, generated proxies) come from an
// override of ObtenirInterface that asks the inherited one first.
// Two more rules come from that non-virtual inheritance:
// - a class that implements an interface extending one its parent already
//   implements (IMetaInfoClasse over IMetaInfo) restates each inherited
//   method as a one-line call to the parent's;
// - the object's own IInterface is TObjetInterfacable::CommeIInterface().
// ORV_CLASSE_NOMMEE gives the original name explicitly when the C++ name
// differs. An exception class known by class derives from Exception and
// TObject and names Exception as its parent:
//   class EExceptionX : public Exception, public TObject { ORV_CLASSE(EExceptionX, Exception) ... };
//
// Factories: a hierarchy that creates objects from a class reference declares
// the signature of its virtual constructor, inherited by its descendants:
//   using SignatureConstructeur = TObjetInterfacable*(bool);
// Each concrete, publicly constructible class then gets a factory, called as
// classe->Creer<TObjetInterfacable>(false): it builds the object (exactly as
// Creer/CreerPossede do: AfterConstruction included) and returns it unowned.
//
// Nothing registers itself: a ClassInfo is a constant built on first use. The
// registry of names (MetaInfo.h) is filled explicitly (DeclarerClasses.h).
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/object/Interface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

class ClassInfo;
class TObject;

namespace detail {
// One distinct address per constructor signature, to check the signature of a
// factory before calling it.
template <class Signature>
inline constexpr char EtiquetteSignature = 0;

template <class C, class Signature>
struct Fabrique;
template <class C, class R, class... A>
struct Fabrique<C, R*(A...)> {
  static R* Creer(A... AArgs) {
    C* objet = new C(std::forward<A>(AArgs)...);
    objet->AfterConstruction();
    return objet;
  }
};

template <class C, class Signature>
struct EstConstructible;
template <class C, class R, class... A>
struct EstConstructible<C, R*(A...)>
    : std::bool_constant<!std::is_abstract_v<C> && std::is_constructible_v<C, A...> &&
                         std::is_convertible_v<C*, R*>> {};
}  // namespace detail

class ClassInfo {
public:
  // The class name as declared ("TErreur").
  StringView Nom() const noexcept { return FNom; }
  String ClassName() const { return String(FNom); }
  const ClassInfo* Parent() const noexcept { return FParent; }

  // This class or one of its descendants.
  bool InheritsFrom(const ClassInfo* AClasse) const noexcept;

  // Whether Creer<Base> can build an instance.
  template <class Base>
  bool EstInstanciable() const noexcept {
    return FSignature == &detail::EtiquetteSignature<typename Base::SignatureConstructeur>;
  }

  // A new instance built by the class's factory, not yet referenced nor owned:
  // the caller puts it in a Ref (auto-free) or a std::unique_ptr. Nil when the
  // class is abstract or its hierarchy's constructor is not Base's.
  template <class Base, class... X>
  Base* Creer(X&&... AArgs) const {
    using Signature = typename Base::SignatureConstructeur;
    if (!EstInstanciable<Base>()) return nullptr;
    return reinterpret_cast<Signature*>(FFabrique)(std::forward<X>(AArgs)...);
  }

  // Used by ORV_CLASSE.
  template <class C>
  static ClassInfo Pour(StringView ANom, const ClassInfo* AParent) {
    ClassInfo info(ANom, AParent);
    if constexpr (requires { typename C::SignatureConstructeur; }) {
      using Signature = typename C::SignatureConstructeur;
      if constexpr (detail::EstConstructible<C, Signature>::value) {
        info.FFabrique = reinterpret_cast<void (*)()>(&detail::Fabrique<C, Signature>::Creer);
        info.FSignature = &detail::EtiquetteSignature<Signature>;
      }
    }
    return info;
  }

  ClassInfo(StringView ANom, const ClassInfo* AParent) noexcept : FNom(ANom), FParent(AParent) {}

private:
  StringView FNom;
  const ClassInfo* FParent;
  void (*FFabrique)() = nullptr;
  const char* FSignature = nullptr;
};

// The ClassInfo of a class type. Types that do not carry ORV_CLASSE (the
// run-time exception root) have it specialised here.
template <class C>
const ClassInfo* ClassInfoDe() noexcept {
  return C::StaticClassType();
}
template <>
const ClassInfo* ClassInfoDe<Exception>() noexcept;

// The root of the console's classes: not copyable, knows its class.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const ClassInfo* StaticClassType() noexcept;
  virtual const ClassInfo* ClassType() const noexcept { return StaticClassType(); }
  String ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const ClassInfo* AClasse) const noexcept { return ClassType()->InheritsFrom(AClasse); }

  // Called once the whole object is built (by Creer, CreerPossede and the
  // factories), and before an object destroys itself (last release,
  // LibererDesQuePossible).
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
};

// True and the object typed as T when it is an instance of T or of a
// descendant; false and nil otherwise (nil included).
template <class T, class S>
bool TesterEtConvertir(S* AObjet, T*& AResultat) {
  AResultat = dynamic_cast<T*>(AObjet);
  return AResultat != nullptr;
}

// Builds an object of the model and marks it constructed. Objects that own
// nothing of the count (built with auto-free false) go to their owner.
template <class T, class... A>
std::unique_ptr<T> CreerPossede(A&&... AArgs) {
  auto objet = std::make_unique<T>(std::forward<A>(AArgs)...);
  objet->AfterConstruction();
  return objet;
}

}  // namespace orv

#define ORV_CLASSE(Classe, Parent, ...)                                                            \
  ORV_CLASSE_NOMMEE(Classe, u"" #Classe, Parent __VA_OPT__(, ) __VA_ARGS__)

#define ORV_CLASSE_NOMMEE(Classe, Nom, Parent, ...)                                                \
public:                                                                                            \
  using Inherited = Parent;                                                                        \
  static const ::orv::ClassInfo* StaticClassType() noexcept {                                      \
    static const ::orv::ClassInfo info =                                                           \
        ::orv::ClassInfo::Pour<Classe>(Nom, ::orv::ClassInfoDe<Parent>());                         \
    return &info;                                                                                  \
  }                                                                                                \
  const ::orv::ClassInfo* ClassType() const noexcept override { return StaticClassType(); }        \
  __VA_OPT__(ORV_DETAIL_INTERFACES(Parent, __VA_ARGS__))                                           \
public:

#define ORV_DETAIL_INTERFACES(Parent, ...)                                                 \
  ::orv::HRESULT QueryInterface(const ::orv::Guid& iid, void** obj) override {                   \
    return Parent::QueryInterface(iid, obj);                                                     \
  }                                                                                              \
  int32_t _AddRef() override { return Parent::_AddRef(); }                                       \
  int32_t _Release() override { return Parent::_Release(); }                                     \
  bool ObtenirInterfaceDeClasse(const ::orv::Guid& iid, void** obj) override {                   \
    return ::orv::detail::ObtenirParmi<__VA_ARGS__>(this, iid, obj) ||                           \
           Parent::ObtenirInterfaceDeClasse(iid, obj);                                           \
  }
