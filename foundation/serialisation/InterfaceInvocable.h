// Invocable interfaces: the services that the console calls on its servers,
// the notifications the servers call back, and the interfaces of multicast
// broadcasters are declared once, with ORV_INTERFACE_INVOCABLE, listing in
// slot order each method with its result, and each parameter with its
// passing mode, its C++ type and its name. From that one declaration come:
// - the C++ interface (abstract class deriving from the parent interface);
// - I::Invocable::Declaration(): what the service descriptions are built
//   from (InfoServiceInvocable<I>(), InfoServiceInvocableAuto.h);
// - a generated implementation (the proxy, or the broadcaster) whose method
//   i packs its arguments into a frame and calls TraiterAppel(i, frame) of
//   its concentrator (ConcentrateurDInterface.h);
// - a dispatcher, reached through TransmettreAppel, that takes the arguments
//   out of a frame and calls a real implementation.
// Nothing is generated at run time.
//
//   struct TypeLigne { String Nom; int32_t Quantite; };
//   ORV_ENREGISTREMENT(TypeLigne, Nom, Quantite);
//
//   ORV_INTERFACE_INVOCABLE(IServiceCatalogue, IInterface, "{2B1E5C3A-7D41-4F0B-9C2E-6A8D1F3B5C70}",
//     (String, Decrire, (const, String, ANom), (var, int32_t, ANombre)),
//     (void, Remplacer, (const, std::vector<TypeLigne>, ALignes), (out, Ref<IResultat>, AResultat)),
//     (void, Marquer, (const_ouvert, int32_t, ANumeros)),
//     (bool, EstOuvert));
//
// declares
//
//   class IServiceCatalogue : public IInterface {
//     virtual String Decrire(const String& ANom, int32_t& ANombre) = 0;
//     virtual void Remplacer(const std::vector<TypeLigne>& ALignes, Ref<IResultat>& AResultat) = 0;
//     virtual void Marquer(std::span<const int32_t> ANumeros) = 0;
//     virtual bool EstOuvert() = 0;
//   };
//
// Passing modes (those of the original interfaces, which decide what travels):
//   valeur        T            sent
//   const         const T&     sent
//   var           T&           sent and returned
//   out           T&           returned
//   ref           T&           sent and returned (a parameter passed by address)
//   const_ouvert  span<const T> sent (an open array)
//   ouvert        span<const T> neither sent nor returned
// The result (void for a procedure) is returned. Types: those with a
// descriptor (TypeInfo.h): integers, bool, float, double, char16_t, String,
// Guid, enumerations, sets, described records, fixed arrays, std::vector,
// Ref<I> of an interface, and pointers to objects (TObject descendants).
// A type with a comma is given through an alias. Method names are unique in
// an interface (no overloads). An interface extending another invocable
// interface names it as parent: its methods follow the parent's.
//
// Each interface is declared to the registry (DeclarerInterfaceInvocable<I>()
// in its folder's declaration function) so that a concentrator given a
// description by GUID finds its generated implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/ConcentrateurDInterface.h"
#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

// The flags of a declared parameter (the original run-time's).
ORV_ENUMERATION(TParamFlag, uint8_t, pfVar, pfConst, pfArray, pfAddress, pfReference, pfOut, pfResult);
using TParamFlags = KbSet<TParamFlag, pfVar, pfResult>;

struct TDeclarationParametre {
  StringView Nom;
  TParamFlags Drapeaux;
  PTypeInfo Type;  // the element type for an open array
};

struct TDeclarationMethode {
  StringView Nom;
  PTypeInfo Resultat;  // nil for a procedure
  std::span<const TDeclarationParametre> Parametres;
};

struct TDeclarationInterfaceInvocable {
  Guid IID;
  StringView Nom;
  // The parent interface's declaration, nil when the parent is IInterface.
  const TDeclarationInterfaceInvocable* Parent;
  // The interface's own methods; the first one is at PremierePosition.
  std::span<const TDeclarationMethode> Methodes;
  int32_t PremierePosition;
  // A new generated implementation, not yet attached.
  TInterfaceGeneree* (*CreerInterfaceGeneree)();
  // Calls method AIndice of ACible (queried for the interface) with the
  // arguments of APile, laid out by AMethode.
  void (*Transmettre)(IInterface* ACible, int32_t AIndice, TypePileAppel& APile,
                      TInfoMethodeServiceInvocable& AMethode);

  // The position after the last method.
  int32_t FinPositions() const { return PremierePosition + static_cast<int32_t>(Methodes.size()); }
};

// The declared invocable interfaces, by GUID. Process-wide, created on first
// use, freed by the early finalisers; its operations may be called from any
// thread.
class TSingletonInterfacesInvocables : public TClasseFinalisable {
public:
  // Declares the interface and its parents; declaring again changes nothing.
  static void Declarer(const TDeclarationInterfaceInvocable& ADeclaration);
  // Nil when none.
  static const TDeclarationInterfaceInvocable* Chercher(const Guid& AGuid);
  static void Finaliser();
};

template <Interface I>
void DeclarerInterfaceInvocable() {
  TSingletonInterfacesInvocables::Declarer(I::Invocable::Declaration());
}

namespace detail {

// Passing modes of the declarations.
struct Mode_valeur {};
struct Mode_const {};
struct Mode_var {};
struct Mode_out {};
struct Mode_ref {};
struct Mode_ouvert {};
struct Mode_const_ouvert {};

template <class Mode>
inline constexpr bool EstOuvert = std::is_same_v<Mode, Mode_ouvert> || std::is_same_v<Mode, Mode_const_ouvert>;
template <class Mode>
inline constexpr bool EstRestitue =
    std::is_same_v<Mode, Mode_var> || std::is_same_v<Mode, Mode_out> || std::is_same_v<Mode, Mode_ref>;

template <class T>
concept PointeurObjet = std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>;

// How a value lies in a frame: as itself, except objects (TObject*) and
// open arrays (TypeTableauOuvert).
template <class T>
using ValeurPile = std::conditional_t<PointeurObjet<T>, TObject*, T>;

template <class T>
T VersObjetType(TObject* AObjet) {
  return static_cast<T>(AObjet ? dynamic_cast<std::remove_pointer_t<T>*>(AObjet) : nullptr);
}

// One declared parameter of mode Mode and type T: its flags and type for the
// description, the caller's side (Appelant: puts the argument's address into
// the frame, gives outputs back) and the implementation's side (Appele: takes
// the argument out of the frame, gives outputs back).
template <class Mode, class T>
struct Lien {
  static constexpr bool Ouvert = EstOuvert<Mode>;
  static constexpr bool Restitue = EstRestitue<Mode>;
  using TypeCpp = std::conditional_t<
      Ouvert, std::span<const T>,
      std::conditional_t<std::is_same_v<Mode, Mode_valeur>, T,
                         std::conditional_t<std::is_same_v<Mode, Mode_const>, const T&, T&>>>;

  static TParamFlags Drapeaux() {
    if constexpr (std::is_same_v<Mode, Mode_const>) return {pfConst};
    else if constexpr (std::is_same_v<Mode, Mode_var>) return {pfVar};
    else if constexpr (std::is_same_v<Mode, Mode_out>) return {pfOut};
    else if constexpr (std::is_same_v<Mode, Mode_ref>) return {pfAddress};
    else if constexpr (std::is_same_v<Mode, Mode_ouvert>) return {pfArray};
    else if constexpr (std::is_same_v<Mode, Mode_const_ouvert>) return {pfConst, pfArray};
    else return {};
  }
  static PTypeInfo Type() { return TypeInfo<T>(); }

  // A by-value argument is used where the caller's copy lies.
  using TypeAppelant = std::conditional_t<std::is_same_v<Mode, Mode_valeur>, const T&, TypeCpp>;
  using TypeAppele = std::conditional_t<std::is_same_v<Mode, Mode_valeur> && !PointeurObjet<T>, T&, TypeCpp>;

  class Appelant {
  public:
    explicit Appelant(TypeAppelant AArgument) : FArgument(AArgument) {
      if constexpr (Ouvert)
        FValeur = TypeTableauOuvert{FArgument.empty() ? nullptr : const_cast<T*>(FArgument.data()),
                                    static_cast<int64_t>(FArgument.size()) - 1};
      else if constexpr (PointeurObjet<T>)
        FValeur = FArgument;
    }
    void* Adresse() {
      if constexpr (Ouvert || PointeurObjet<T>) return &FValeur;
      else return const_cast<void*>(static_cast<const void*>(&FArgument));
    }
    void Restituer() {
      if constexpr (PointeurObjet<T> && Restitue) FArgument = VersObjetType<T>(FValeur);
    }

  private:
    TypeAppelant FArgument;
    [[no_unique_address]] std::conditional_t<Ouvert, TypeTableauOuvert,
                                             std::conditional_t<PointeurObjet<T>, TObject*, std::tuple<>>>
        FValeur{};
  };

  class Appele {
  public:
    explicit Appele(void* AAdresse) : FAdresse(AAdresse) {
      if constexpr (PointeurObjet<T>) FObjet = VersObjetType<T>(*static_cast<TObject**>(AAdresse));
    }
    TypeAppele Valeur() {
      if constexpr (Ouvert) {
        const auto* t = static_cast<const TypeTableauOuvert*>(FAdresse);
        return {static_cast<const T*>(t->PtrValeurs), static_cast<size_t>(t->TailleMoinsUn + 1)};
      } else if constexpr (PointeurObjet<T>) {
        return FObjet;
      } else {
        return *static_cast<T*>(FAdresse);
      }
    }
    void Restituer() {
      if constexpr (PointeurObjet<T> && Restitue) *static_cast<TObject**>(FAdresse) = FObjet;
    }

  private:
    void* FAdresse;
    [[no_unique_address]] std::conditional_t<PointeurObjet<T>, T, std::tuple<>> FObjet{};
  };
};

template <class R>
PTypeInfo TypeResultat() {
  if constexpr (std::is_void_v<R>) return nullptr;
  else return TypeInfo<R>();
}

// Fails when a frame's description does not have the declaration's parameters.
void VerifierNombreParametres(const TInfoMethodeServiceInvocable& AMethode, int32_t ANombre);

// The generated implementation's call of method APosition: the frame laid
// out by the concentrator's description, the arguments' addresses in it,
// TraiterAppel, the outputs given back.
template <class R, class... L, class... A>
R AppelerConcentrateur(TConcentrateurDInterface& AConcentrateur, int32_t APosition, A&&... AArguments) {
  TInfoMethodeServiceInvocable& methode = *AConcentrateur.InfoService()->GetMethode(APosition);
  constexpr int32_t premier = std::is_void_v<R> ? 0 : 1;
  VerifierNombreParametres(methode, static_cast<int32_t>(sizeof...(L)) + premier);
  TypePileAppel pile(methode.TaillePile);
  std::tuple<typename L::Appelant...> liens{typename L::Appelant(std::forward<A>(AArguments))...};
  using TypeResultatPile = std::conditional_t<std::is_void_v<R>, std::tuple<>, ValeurPile<std::conditional_t<std::is_void_v<R>, int, R>>>;
  [[maybe_unused]] TypeResultatPile resultat{};
  if constexpr (!std::is_void_v<R>) methode.Parametres(0)->FixerAdresseValeur(pile, &resultat);
  [&]<size_t... K>(std::index_sequence<K...>) {
    (methode.Parametres(static_cast<int32_t>(K) + premier)->FixerAdresseValeur(pile, std::get<K>(liens).Adresse()),
     ...);
    AConcentrateur.TraiterAppel(APosition, pile);
    (std::get<K>(liens).Restituer(), ...);
  }(std::index_sequence_for<L...>{});
  if constexpr (PointeurObjet<R>) return VersObjetType<R>(resultat);
  else if constexpr (!std::is_void_v<R>) return resultat;
}

// The dispatcher's call: the arguments taken out of the frame, AAppel made
// with them, the result stored at its address in the frame.
template <class R, class... L, class F>
void InvoquerImplementation(TypePileAppel& APile, TInfoMethodeServiceInvocable& AMethode, F&& AAppel) {
  constexpr int32_t premier = std::is_void_v<R> ? 0 : 1;
  VerifierNombreParametres(AMethode, static_cast<int32_t>(sizeof...(L)) + premier);
  [&]<size_t... K>(std::index_sequence<K...>) {
    std::tuple<typename L::Appele...> liens{
        typename L::Appele(AMethode.Parametres(static_cast<int32_t>(K) + premier)->AdresseValeur(APile))...};
    if constexpr (std::is_void_v<R>) {
      AAppel(std::get<K>(liens).Valeur()...);
    } else {
      auto* adresse = static_cast<ValeurPile<R>*>(AMethode.Parametres(0)->AdresseValeur(APile));
      *adresse = AAppel(std::get<K>(liens).Valeur()...);
    }
    (std::get<K>(liens).Restituer(), ...);
  }(std::index_sequence_for<L...>{});
}

// The root of every generated implementation: QueryInterface, _AddRef and
// _Release answered by the concentrator, the call of the other methods.
template <class Base>
class MandataireRacine : public Base, public TInterfaceGeneree {
public:
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override {
    return ConcentrateurAppele().QueryInterface(AIid, AObj);
  }
  // Once the concentrator is gone, releases (made by destructors) do nothing.
  int32_t _AddRef() override { return Concentrateur() ? Concentrateur()->_AddRef() : 0; }
  int32_t _Release() override { return Concentrateur() ? Concentrateur()->_Release() : 0; }
  void* PointeurInterface() override { return static_cast<Base*>(this); }
  IInterface* CommeIInterface() override { return static_cast<Base*>(this); }

protected:
  template <class R, class... L, class... A>
  R Appeler(int32_t APosition, A&&... AArguments) {
    return AppelerConcentrateur<R, L...>(ConcentrateurAppele(), APosition, std::forward<A>(AArguments)...);
  }
};

// The parts of the declaration of an interface's parent.
template <class P>
struct InvocableDe {
  static constexpr int32_t FinPositions = P::Invocable::FinPositions_;
  template <class Base>
  using Mandataire = typename P::Invocable::template Mandataire<Base>;
  static const TDeclarationInterfaceInvocable* Declaration() { return &P::Invocable::Declaration(); }
  static void Transmettre(P* ACible, int32_t AIndice, TypePileAppel& APile, TInfoMethodeServiceInvocable& AMethode) {
    P::Invocable::Transmettre(ACible, AIndice, APile, AMethode);
  }
};
template <>
struct InvocableDe<IInterface> {
  static constexpr int32_t FinPositions = 3;
  template <class Base>
  using Mandataire = MandataireRacine<Base>;
  static const TDeclarationInterfaceInvocable* Declaration() { return nullptr; }
  // Positions 0 to 2 are never replayed; any other is not a method.
  [[noreturn]] static void Transmettre(IInterface*, int32_t AIndice, TypePileAppel&, TInfoMethodeServiceInvocable&);
};

template <class I>
TInterfaceGeneree* CreerInterfaceGeneree() {
  return new typename I::Invocable::template Mandataire<I>();
}

template <class I>
void TransmettreParInterface(IInterface* ACible, int32_t AIndice, TypePileAppel& APile,
                             TInfoMethodeServiceInvocable& AMethode) {
  Ref<I> cible = Interroger<I>(ACible);
  if (!cible) throw EIntfCastError(String(SIntfCastError));
  I::Invocable::Transmettre(cible.get(), AIndice, APile, AMethode);
}

}  // namespace detail
}  // namespace orv

// ---- The declaration macro

#define ORV_INTERFACE_INVOCABLE(I, Parent, GuidTexte, ...)                                          \
  class I : public Parent {                                                                        \
  public:                                                                                          \
    static constexpr ::orv::Guid IID = ::orv::Guid::Litteral(GuidTexte);                           \
    struct Invocable;                                                                              \
    ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_VIRTUELLE, I, __VA_ARGS__)                          \
                                                                                                   \
  protected:                                                                                       \
    ~I() = default;                                                                                \
  };                                                                                               \
  struct I::Invocable {                                                                            \
    enum Positions : int32_t {                                                                     \
      DebutPositions_ = ::orv::detail::InvocableDe<Parent>::FinPositions - 1,                      \
      ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_POSITION, I, __VA_ARGS__) FinPositions_          \
    };                                                                                             \
    template <class Base>                                                                          \
    class Mandataire;                                                                              \
    static void Transmettre(I* ACible, int32_t AIndice, ::orv::TypePileAppel& APile,               \
                            ::orv::TInfoMethodeServiceInvocable& AMethode) {                       \
      switch (AIndice) {                                                                           \
        ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_CAS, I, __VA_ARGS__)                            \
        default:                                                                                   \
          ::orv::detail::InvocableDe<Parent>::Transmettre(ACible, AIndice, APile, AMethode);       \
      }                                                                                            \
    }                                                                                              \
    static const ::orv::TDeclarationInterfaceInvocable& Declaration() {                            \
      ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_PARAMETRES, I, __VA_ARGS__)                       \
      static const ::orv::TDeclarationMethode methodes[] = {                                       \
          ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_DECLARATION, I, __VA_ARGS__){}};              \
      static const ::orv::TDeclarationInterfaceInvocable declaration{                              \
          I::IID,                                                                                  \
          u"" #I,                                                                                  \
          ::orv::detail::InvocableDe<Parent>::Declaration(),                                       \
          std::span<const ::orv::TDeclarationMethode>(methodes, std::size(methodes) - 1),          \
          ::orv::detail::InvocableDe<Parent>::FinPositions,                                        \
          &::orv::detail::CreerInterfaceGeneree<I>,                                                \
          &::orv::detail::TransmettreParInterface<I>};                                             \
      return declaration;                                                                          \
    }                                                                                              \
  };                                                                                               \
  template <class Base>                                                                            \
  class I::Invocable::Mandataire : public ::orv::detail::InvocableDe<Parent>::template Mandataire<Base> { \
  public:                                                                                          \
    ORV_DETAIL_POUR_METHODES(ORV_DETAIL_METHODE_MANDATAIRE, I, __VA_ARGS__)                         \
  };                                                                                               \
  static_assert(true)

// One method: (R, Nom, (mode, T, nom)...).
#define ORV_DETAIL_METHODE_VIRTUELLE(I, R, Nom, ...) \
  virtual R Nom(ORV_DETAIL_SANS_PREMIER(ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_DECLARE, __VA_ARGS__))) = 0;
#define ORV_DETAIL_METHODE_POSITION(I, R, Nom, ...) Nom,
#define ORV_DETAIL_METHODE_CAS(I, R, Nom, ...)                                                       \
  case I::Invocable::Nom:                                                                          \
    ::orv::detail::InvoquerImplementation<R ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_LIEN, __VA_ARGS__)>( \
        APile, AMethode, [ACible](auto&&... AArguments) -> R { return ACible->Nom(AArguments...); });  \
    return;
#define ORV_DETAIL_METHODE_PARAMETRES(I, R, Nom, ...)                                                \
  static const ::orv::TDeclarationParametre parametres_##Nom[] = {                                 \
      ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_DONNEES, __VA_ARGS__){}};
#define ORV_DETAIL_METHODE_DECLARATION(I, R, Nom, ...)                                               \
  {u"" #Nom, ::orv::detail::TypeResultat<R>(),                                                     \
   std::span<const ::orv::TDeclarationParametre>(parametres_##Nom, std::size(parametres_##Nom) - 1)},
#define ORV_DETAIL_METHODE_MANDATAIRE(I, R, Nom, ...)                                                \
  R Nom(ORV_DETAIL_SANS_PREMIER(ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_DECLARE, __VA_ARGS__))) override { \
    return this->template Appeler<R ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_LIEN, __VA_ARGS__)>( \
        I::Invocable::Nom ORV_DETAIL_POUR_PARAMETRES(ORV_DETAIL_PARAMETRE_NOM, __VA_ARGS__));        \
  }

// One parameter: (mode, T, nom); each piece starts with its comma.
#define ORV_DETAIL_PARAMETRE_DECLARE(mode, T, nom) , typename ::orv::detail::Lien<::orv::detail::Mode_##mode, T>::TypeCpp nom
#define ORV_DETAIL_PARAMETRE_LIEN(mode, T, nom) , ::orv::detail::Lien<::orv::detail::Mode_##mode, T>
#define ORV_DETAIL_PARAMETRE_NOM(mode, T, nom) , nom
#define ORV_DETAIL_PARAMETRE_DONNEES(mode, T, nom)                                                   \
  {u"" #nom, ::orv::detail::Lien<::orv::detail::Mode_##mode, T>::Drapeaux(),                       \
   ::orv::detail::Lien<::orv::detail::Mode_##mode, T>::Type()},

#define ORV_DETAIL_SANS_PREMIER(...) ORV_DETAIL_SANS_PREMIER_AIDE(__VA_ARGS__)
#define ORV_DETAIL_SANS_PREMIER_AIDE(premier, ...) __VA_ARGS__
#define ORV_DETAIL_APPELER_M(m, ...) m(__VA_ARGS__)
#define ORV_DETAIL_APPELER_P(m, ...) m(__VA_ARGS__)
#define ORV_DETAIL_DEPLIER(...) __VA_ARGS__

// ORV_DETAIL_POUR_METHODES(m, I, (a...), (b...)) gives m(I, a...) m(I, b...) (up to 256 methods).
#define ORV_DETAIL_POUR_METHODES(m, I, ...)                                                         \
  __VA_OPT__(ORV_DETAIL_DEVELOPPER_M(ORV_DETAIL_POUR_METHODES_AIDE(m, I, __VA_ARGS__)))
#define ORV_DETAIL_POUR_METHODES_AIDE(m, I, a1, ...)                                                \
  ORV_DETAIL_APPELER_M(m, I, ORV_DETAIL_DEPLIER a1)                                                \
  __VA_OPT__(ORV_DETAIL_POUR_METHODES_ENCORE ORV_DETAIL_PARENTHESES_M(m, I, __VA_ARGS__))
#define ORV_DETAIL_POUR_METHODES_ENCORE() ORV_DETAIL_POUR_METHODES_AIDE
#define ORV_DETAIL_PARENTHESES_M ()
#define ORV_DETAIL_DEVELOPPER_M(...) ORV_DETAIL_DEVELOPPER_M4(ORV_DETAIL_DEVELOPPER_M4(ORV_DETAIL_DEVELOPPER_M4(ORV_DETAIL_DEVELOPPER_M4(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_M4(...) ORV_DETAIL_DEVELOPPER_M3(ORV_DETAIL_DEVELOPPER_M3(ORV_DETAIL_DEVELOPPER_M3(ORV_DETAIL_DEVELOPPER_M3(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_M3(...) ORV_DETAIL_DEVELOPPER_M2(ORV_DETAIL_DEVELOPPER_M2(ORV_DETAIL_DEVELOPPER_M2(ORV_DETAIL_DEVELOPPER_M2(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_M2(...) ORV_DETAIL_DEVELOPPER_M1(ORV_DETAIL_DEVELOPPER_M1(ORV_DETAIL_DEVELOPPER_M1(ORV_DETAIL_DEVELOPPER_M1(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_M1(...) __VA_ARGS__

// ORV_DETAIL_POUR_PARAMETRES(m, (a...), (b...)) gives m(a...) m(b...) (up to 64 parameters).
#define ORV_DETAIL_POUR_PARAMETRES(m, ...)                                                         \
  __VA_OPT__(ORV_DETAIL_DEVELOPPER_P(ORV_DETAIL_POUR_PARAMETRES_AIDE(m, __VA_ARGS__)))
#define ORV_DETAIL_POUR_PARAMETRES_AIDE(m, a1, ...)                                                 \
  ORV_DETAIL_APPELER_P(m, ORV_DETAIL_DEPLIER a1)                                                   \
  __VA_OPT__(ORV_DETAIL_POUR_PARAMETRES_ENCORE ORV_DETAIL_PARENTHESES_P(m, __VA_ARGS__))
#define ORV_DETAIL_POUR_PARAMETRES_ENCORE() ORV_DETAIL_POUR_PARAMETRES_AIDE
#define ORV_DETAIL_PARENTHESES_P ()
#define ORV_DETAIL_DEVELOPPER_P(...) ORV_DETAIL_DEVELOPPER_P3(ORV_DETAIL_DEVELOPPER_P3(ORV_DETAIL_DEVELOPPER_P3(ORV_DETAIL_DEVELOPPER_P3(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_P3(...) ORV_DETAIL_DEVELOPPER_P2(ORV_DETAIL_DEVELOPPER_P2(ORV_DETAIL_DEVELOPPER_P2(ORV_DETAIL_DEVELOPPER_P2(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_P2(...) ORV_DETAIL_DEVELOPPER_P1(ORV_DETAIL_DEVELOPPER_P1(ORV_DETAIL_DEVELOPPER_P1(ORV_DETAIL_DEVELOPPER_P1(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER_P1(...) __VA_ARGS__
