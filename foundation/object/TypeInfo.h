// Type descriptors: what the formatters, comparers, field paths, service
// descriptions and options editor know of a value's type at run time (its
// kind, name, size, bounds, value names, element type, record fields). One
// mechanism for the whole console, made of our own small macros (no external
// reflection library): TypeInfo<T>() gives the descriptor of T.
//
// Built-in descriptors: bool ("Boolean"), int8_t..uint64_t ("ShortInt",
// "Byte", "SmallInt", "Word", "Integer", "Cardinal", "Int64", "UInt64"),
// float ("Single"), double ("Double"), char16_t ("Char"), String ("string"),
// Guid ("TGUID"), fixed arrays (T[N], std::array), dynamic arrays
// (std::vector; std::vector<uint8_t> is "TBytes"), interface references
// (Ref<I>), object references (pointers to TObject descendants) and KbSet
// (KbSet.h).
//
// Declaring an enumeration (at namespace scope; values numbered from 0, the
// names are those the wire and the files carry):
//
//   ORV_ENUMERATION(TypeOptionDecalage, uint8_t, cDecalageAucun, cDecalageAleatoire, cDecalageFixe);
//
// defines `enum TypeOptionDecalage : uint8_t {...}` and its descriptor. The
// base type is the storage width (uint8_t as a rule, wider where the original
// stored the type on 2 or 4 bytes).
//
// Declaring a record (at namespace scope, after the struct, which must be
// standard-layout; every field's type needs a descriptor):
//
//   struct TypeAdresse { String Ville; int32_t Numero; };
//   ORV_ENREGISTREMENT(TypeAdresse, Ville, Numero);
//
// A set is a KbSet (KbSet.h); it needs no declaration. A fixed array
// subscripted by an enumeration is a TTableauEnum (below).
//
// A field whose type is an alias (TDateTime and TypeDuree are doubles,
// TColor an int32_t) has its alias's descriptor; the record may name the
// declared type of such fields, which the developer's tools show and read
// the display of the value from (before ORV_ENREGISTREMENT):
//
//   ORV_TYPES_DECLARES(TypeConnexion, (Debut, TDateTime), (Couleur, TColor));
//
// A record may name its own comparer, serialiser and text form (used by the
// tables and lists that sort, store and show its fields): declare them with
// ORV_ATTRIBUTS_TYPE (foundation/serialisation/AttributsTypes.h) before
// ORV_ENREGISTREMENT.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

// The kinds of types, in the original run-time's numbering.
enum TTypeKind : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray,
  tkUString, tkClassRef, tkPointer, tkProcedure, tkMRecord,
};
// "tkInteger", "tkRecord"...
StringView NomGenreType(TTypeKind AKind);

// Storage of ordinal values.
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;
// A type's own comparer, serialiser and text form (AttributsTypes.h).
struct TAttributsType;

struct TChampEnregistrement {
  StringView Nom;
  PTypeInfo Type;
  int32_t Offset;
};

// The declared type of a record's field whose type is an alias.
struct TTypeDeclare {
  StringView Champ;
  StringView Type;
};

// What a generic reader or writer needs to handle a dynamic array known only
// by its descriptor: its length, a new length (new items are
// value-initialised) and the address of its first item (items follow each
// other, Element->Taille bytes apart).
struct TOperationsTableauDynamique {
  int64_t (*Longueur)(const void* ATableau);
  void (*SetLongueur)(void* ATableau, int64_t ALongueur);
  void* (*Elements)(const void* ATableau);
};

// How a value that owns something (a string, a counted reference, a dynamic
// array, a record or fixed array holding one) is built, copied, moved and
// destroyed where it lies, for code that knows the value only by its
// descriptor (the parameter serialisers of remote calls). A descriptor
// without them describes plain bytes: built zeroed, copied byte by byte,
// destroyed by nothing.
struct TOperationsValeur {
  void (*Construire)(void* AValeur);  // an empty value in raw storage
  void (*Detruire)(void* AValeur);
  void (*Copier)(const void* ASource, void* ADestination);  // assignment
  void (*Deplacer)(void* ASource, void* ADestination);      // assignment from a value given up
};

// A type whose values travel in remote calls as values of another described
// type (the wire type): the wire type's descriptor, the C++ alignment of the
// type's own values, and the two conversions between a value (AValeur) and a
// wire value (ATransmis), both lying built. The description a peer receives
// is the wire type's; the type's own layout never travels.
struct TTransmissionType {
  PTypeInfo (*TypeTransmis)();
  int32_t Alignement;
  void (*VersTransmis)(const void* AValeur, void* ATransmis);
  void (*DepuisTransmis)(const void* ATransmis, void* AValeur);
};

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  StringView Nom{};  // empty for anonymous types (arrays, sets, most dynamic arrays)
  int32_t Taille = 0;
  // Ordinal kinds (tkInteger, tkChar, tkWChar, tkEnumeration) and sets: storage
  // and bounds (for a set, the bounds of its elements). tkInt64: the bounds.
  TOrdType OrdType = otSLong;
  int64_t Min = 0;
  int64_t Max = 0;
  std::span<const StringView> NomsValeurs{};// tkEnumeration: the name of ordinal Min + i
  TFloatType FloatType = ftDouble;           // tkFloat
  PTypeInfo Element = nullptr;               // tkSet, tkArray, tkDynArray
  int32_t NombreElements = 0;                // tkArray
  std::span<const TChampEnregistrement> Champs{};// tkRecord, in declaration order
  const Guid* IID = nullptr;                 // tkInterface
  const ClassInfo* Classe = nullptr;         // tkClass
  // tkDynArray; nil where the items are not laid out one after the other
  // (std::vector<bool>).
  const TOperationsTableauDynamique* TableauDynamique = nullptr;
  // Nil for plain bytes (see TOperationsValeur).
  const TOperationsValeur* Operations = nullptr;
  // tkArray: the enumeration that subscripts it; nil for a subscript from 0.
  PTypeInfo Indice = nullptr;
  // tkRecord: what the record declares with ORV_ATTRIBUTS_TYPE; nil otherwise.
  const TAttributsType* Attributs = nullptr;
  // Set where the values travel as another type's; nil otherwise.
  const TTransmissionType* Transmission = nullptr;
  // tkRecord: what the record declares with ORV_TYPES_DECLARES.
  std::span<const TTypeDeclare> TypesDeclares{};
};

// The name of an ordinal value: the enumeration's name for it, the number in
// decimal for other ordinals and for values outside the enumeration.
String GetEnumName(PTypeInfo AType, int64_t AValeur);
// The ordinal of a name, compared without regard to ASCII case; -1 when unknown.
int64_t GetEnumValue(PTypeInfo AType, StringView ANom);
// Reads and writes an ordinal (or 64-bit) value with the type's storage width.
int64_t LireOrdinal(PTypeInfo AType, const void* AValeur);
void EcrireOrdinal(PTypeInfo AType, void* AValeur, int64_t AOrdinal);

template <class T>
PTypeInfo TypeInfo();

// Descriptors of built-in types, found by TypeInfo through the pointer type.
PTypeInfo InfoTypeDe(bool*);
PTypeInfo InfoTypeDe(int8_t*);
PTypeInfo InfoTypeDe(uint8_t*);
PTypeInfo InfoTypeDe(int16_t*);
PTypeInfo InfoTypeDe(uint16_t*);
PTypeInfo InfoTypeDe(int32_t*);
PTypeInfo InfoTypeDe(uint32_t*);
PTypeInfo InfoTypeDe(int64_t*);
PTypeInfo InfoTypeDe(uint64_t*);
PTypeInfo InfoTypeDe(float*);
PTypeInfo InfoTypeDe(double*);
PTypeInfo InfoTypeDe(char16_t*);
PTypeInfo InfoTypeDe(String*);
PTypeInfo InfoTypeDe(Guid*);

namespace detail {
// The operations of T, nil when T is plain bytes. A fixed array (T[N]) is
// handled element by element.
template <class T>
const TOperationsValeur* OperationsValeur() {
  if constexpr (std::is_trivially_copyable_v<T>) {
    return nullptr;
  } else if constexpr (std::is_array_v<T>) {
    using E = std::remove_extent_t<T>;
    constexpr size_t n = std::extent_v<T>;
    static constexpr TOperationsValeur operations{
        [](void* AV) { std::uninitialized_value_construct_n(static_cast<E*>(AV), n); },
        [](void* AV) { std::destroy_n(static_cast<E*>(AV), n); },
        [](const void* AS, void* AD) { std::copy_n(static_cast<const E*>(AS), n, static_cast<E*>(AD)); },
        [](void* AS, void* AD) { std::move(static_cast<E*>(AS), static_cast<E*>(AS) + n, static_cast<E*>(AD)); }};
    return &operations;
  } else {
    static constexpr TOperationsValeur operations{
        [](void* AV) { ::new (AV) T(); }, [](void* AV) { std::destroy_at(static_cast<T*>(AV)); },
        [](const void* AS, void* AD) { *static_cast<T*>(AD) = *static_cast<const T*>(AS); },
        [](void* AS, void* AD) { *static_cast<T*>(AD) = std::move(*static_cast<T*>(AS)); }};
    return &operations;
  }
}

template <class T, size_t N>
PTypeInfo InfoTableauFixe() {
  static const TTypeInfo info{.Kind = tkArray,
                              .Taille = static_cast<int32_t>(sizeof(T) * N),
                              .Element = TypeInfo<T>(),
                              .NombreElements = static_cast<int32_t>(N),
                              .Operations = OperationsValeur<T[N]>()};
  return &info;
}
}  // namespace detail

template <class T, size_t N>
PTypeInfo InfoTypeDe(T (*)[N]) {
  return detail::InfoTableauFixe<T, N>();
}
template <class T, size_t N>
PTypeInfo InfoTypeDe(std::array<T, N>*) {
  static_assert(sizeof(std::array<T, N>) == sizeof(T) * N);
  return detail::InfoTableauFixe<T, N>();
}
namespace detail {
template <class T>
const TOperationsTableauDynamique* OperationsVecteur() {
  if constexpr (std::is_same_v<T, bool>) {
    return nullptr;
  } else {
    static constexpr TOperationsTableauDynamique operations{
        [](const void* AT) { return static_cast<int64_t>(static_cast<const std::vector<T>*>(AT)->size()); },
        [](void* AT, int64_t AN) { static_cast<std::vector<T>*>(AT)->resize(static_cast<size_t>(AN)); },
        [](const void* AT) -> void* { return const_cast<T*>(static_cast<const std::vector<T>*>(AT)->data()); }};
    return &operations;
  }
}
}  // namespace detail

template <class T>
PTypeInfo InfoTypeDe(std::vector<T>*) {
  static const TTypeInfo info{.Kind = tkDynArray,
                              .Nom = std::is_same_v<T, uint8_t> ? StringView(u"TBytes") : StringView(),
                              .Taille = static_cast<int32_t>(sizeof(std::vector<T>)),
                              .Element = TypeInfo<T>(),
                              .TableauDynamique = detail::OperationsVecteur<T>(),
                              .Operations = detail::OperationsValeur<std::vector<T>>()};
  return &info;
}
// A fixed array with one item per value of the enumeration E (whose last value
// is Dernier), subscripted by E:
//   TTableauEnum<TypeDroit, bool, drSuppression> Droits;
//   Droits[drEcriture] = true;
template <class E, class T, E Dernier>
struct TTableauEnum {
  static constexpr size_t Nombre = static_cast<size_t>(Dernier) + 1;
  std::array<T, Nombre> Elements{};

  T& operator[](E AE) { return Elements[static_cast<size_t>(AE)]; }
  const T& operator[](E AE) const { return Elements[static_cast<size_t>(AE)]; }
};
template <class E, class T, E Dernier>
PTypeInfo InfoTypeDe(TTableauEnum<E, T, Dernier>*) {
  using Tableau = TTableauEnum<E, T, Dernier>;
  static_assert(std::is_standard_layout_v<Tableau> && sizeof(Tableau) == sizeof(T) * Tableau::Nombre);
  static const TTypeInfo info{.Kind = tkArray,
                              .Taille = static_cast<int32_t>(sizeof(Tableau)),
                              .Element = TypeInfo<T>(),
                              .NombreElements = static_cast<int32_t>(Tableau::Nombre),
                              .Operations = detail::OperationsValeur<Tableau>(),
                              .Indice = TypeInfo<E>()};
  return &info;
}
template <Interface I>
PTypeInfo InfoTypeDe(Ref<I>*) {
  // Remote calls handle an interface reference as the one interface pointer
  // it holds.
  static_assert(sizeof(Ref<I>) == sizeof(I*));
  static const TTypeInfo info{.Kind = tkInterface,
                              .Taille = static_cast<int32_t>(sizeof(Ref<I>)),
                              .IID = &I::IID,
                              .Operations = detail::OperationsValeur<Ref<I>>()};
  return &info;
}
template <std::derived_from<TObject> C>
PTypeInfo InfoTypeDe(C**) {
  static const TTypeInfo info{
      .Kind = tkClass, .Taille = static_cast<int32_t>(sizeof(C*)), .Classe = ClassInfoDe<C>()};
  return &info;
}

// The transmission of T as W: AVers(const T&) gives the wire value,
// ADepuis(const W&) the value back.
//   .Transmission = TransmissionComme<TValeur, TBytes, &VersOctets, &DepuisOctets>()
template <class T, class W, W (*AVers)(const T&), T (*ADepuis)(const W&)>
const TTransmissionType* TransmissionComme() {
  static constexpr TTransmissionType transmission{
      &TypeInfo<W>, static_cast<int32_t>(alignof(T)),
      [](const void* AV, void* AT) { *static_cast<W*>(AT) = AVers(*static_cast<const T*>(AV)); },
      [](const void* AT, void* AV) { *static_cast<T*>(AV) = ADepuis(*static_cast<const W*>(AT)); }};
  return &transmission;
}

template <class T>
concept AvecTypeInfo = requires { InfoTypeDe(static_cast<T*>(nullptr)); };

template <class T>
PTypeInfo TypeInfo() {
  static_assert(AvecTypeInfo<T>,
                "no descriptor for this type: declare it with ORV_ENUMERATION or ORV_ENREGISTREMENT");
  return InfoTypeDe(static_cast<T*>(nullptr));
}

namespace detail {

constexpr bool EstBlanc(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\n' || AC == u'\r'; }

constexpr size_t CompterNoms(StringView AListe) {
  size_t n = 1;
  for (char16_t c : AListe)
    if (c == u',') ++n;
  return n;
}

// Splits the text of an enumerator list ("a, b, c") into its names.
template <size_t N>
constexpr std::array<StringView, N> NomsEnumeration(StringView AListe) {
  std::array<StringView, N> noms{};
  size_t debut = 0;
  for (size_t i = 0; i < N; ++i) {
    size_t fin = AListe.find(u',', debut);
    if (fin == StringView::npos) fin = AListe.size();
    StringView nom = AListe.substr(debut, fin - debut);
    while (!nom.empty() && EstBlanc(nom.front())) nom.remove_prefix(1);
    while (!nom.empty() && EstBlanc(nom.back())) nom.remove_suffix(1);
    for (char16_t c : nom)
      if (!(c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
        throw "ORV_ENUMERATION: values are numbered from 0 and take no initialiser";
    noms[i] = nom;
    debut = fin + 1;
  }
  return noms;
}

template <class Base>
constexpr TOrdType OrdTypeDe() {
  static_assert(sizeof(Base) == 1 || sizeof(Base) == 2 || sizeof(Base) == 4);
  if constexpr (sizeof(Base) == 1) return std::is_signed_v<Base> ? otSByte : otUByte;
  else if constexpr (sizeof(Base) == 2) return std::is_signed_v<Base> ? otSWord : otUWord;
  else return std::is_signed_v<Base> ? otSLong : otULong;
}

template <class E>
constexpr TTypeInfo InfoEnumeration(StringView ANom, std::span<const StringView> ANoms) {
  return TTypeInfo{.Kind = tkEnumeration,
                   .Nom = ANom,
                   .Taille = sizeof(E),
                   .OrdType = OrdTypeDe<std::underlying_type_t<E>>(),
                   .Min = 0,
                   .Max = static_cast<int64_t>(ANoms.size()) - 1,
                   .NomsValeurs = ANoms};
}

}  // namespace detail

// No comparer, serialiser or text form of its own: the default of every
// record (ORV_ATTRIBUTS_TYPE declares an overload for one record type).
inline const TAttributsType* AttributsTypeDe(const void*) { return nullptr; }
// No declared type names: the default of every record (ORV_TYPES_DECLARES
// declares an overload for one record type).
inline std::span<const TTypeDeclare> TypesDeclaresDe(const void*) { return {}; }

namespace detail {

template <class R>
const TAttributsType* AttributsDe() {
  return AttributsTypeDe(static_cast<R*>(nullptr));
}

template <class R>
std::span<const TTypeDeclare> TypesDeclares() {
  return TypesDeclaresDe(static_cast<R*>(nullptr));
}

// The field's type is only checked to exist.
template <class T>
constexpr TTypeDeclare TypeDeclare(StringView AChamp, StringView AType) {
  return {AChamp, AType};
}

template <class T>
TChampEnregistrement ChampDe(StringView ANom, size_t AOffset) {
  static_assert(AvecTypeInfo<T>, "a field of this record has a type without descriptor");
  return {ANom, TypeInfo<T>(), static_cast<int32_t>(AOffset)};
}

}  // namespace detail
}  // namespace orv

#define ORV_ENUMERATION(E, Base, ...)                                                              \
  enum E : Base { __VA_ARGS__ };                                                                   \
  [[maybe_unused]] inline ::orv::PTypeInfo InfoTypeDe(E*) {                                        \
    static constexpr auto noms =                                                                   \
        ::orv::detail::NomsEnumeration<::orv::detail::CompterNoms(u"" #__VA_ARGS__)>(u"" #__VA_ARGS__); \
    static constexpr ::orv::TTypeInfo info = ::orv::detail::InfoEnumeration<E>(u"" #E, noms);      \
    return &info;                                                                                  \
  }                                                                                                \
  static_assert(true)

#define ORV_ENREGISTREMENT(R, ...)                                                                                  \
  [[maybe_unused]] inline ::orv::PTypeInfo InfoTypeDe(R*) {                                                         \
    static_assert(std::is_standard_layout_v<R>, "a described record must be standard-layout");                      \
    static const ::orv::TChampEnregistrement champs[] = {ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_CHAMP, R, __VA_ARGS__)}; \
    static const ::orv::TTypeInfo info{.Kind = ::orv::tkRecord,                                                     \
                                       .Nom = u"" #R,                                                               \
                                       .Taille = static_cast<int32_t>(sizeof(R)),                                   \
                                       .Champs = champs,                                                            \
                                       .Operations = ::orv::detail::OperationsValeur<R>(),                          \
                                       .Attributs = ::orv::detail::AttributsDe<R>(),                                \
                                       .TypesDeclares = ::orv::detail::TypesDeclares<R>()};                         \
    return &info;                                                                                                   \
  }                                                                                                                 \
  static_assert(true)

#define ORV_TYPES_DECLARES(R, ...)                                                                                    \
  [[maybe_unused]] inline std::span<const ::orv::TTypeDeclare> TypesDeclaresDe(const R*) {                            \
    static constexpr ::orv::TTypeDeclare types[] = {ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_TYPE_DECLARE, R, __VA_ARGS__)}; \
    return types;                                                                                                     \
  }                                                                                                                   \
  static_assert(true)
#define ORV_DETAIL_TYPE_DECLARE(R, X) ORV_DETAIL_TYPE_DECLARE_UN(R, ORV_DETAIL_SANS_PARENTHESES X),
#define ORV_DETAIL_SANS_PARENTHESES(...) __VA_ARGS__
#define ORV_DETAIL_TYPE_DECLARE_UN(R, ...) ORV_DETAIL_TYPE_DECLARE_DEUX(R, __VA_ARGS__)
#define ORV_DETAIL_TYPE_DECLARE_DEUX(R, C, T) ::orv::detail::TypeDeclare<decltype(R::C)>(u"" #C, u"" #T)

#define ORV_DETAIL_CHAMP(R, X) ::orv::detail::ChampDe<decltype(R::X)>(u"" #X, offsetof(R, X)),

// ORV_DETAIL_POUR_CHAQUE(m, contexte, a, b, c) gives m(contexte, a) m(contexte, b) m(contexte, c)
// (up to 256 elements).
#define ORV_DETAIL_PARENTHESES ()
#define ORV_DETAIL_DEVELOPPER(...) ORV_DETAIL_DEVELOPPER4(ORV_DETAIL_DEVELOPPER4(ORV_DETAIL_DEVELOPPER4(ORV_DETAIL_DEVELOPPER4(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER4(...) ORV_DETAIL_DEVELOPPER3(ORV_DETAIL_DEVELOPPER3(ORV_DETAIL_DEVELOPPER3(ORV_DETAIL_DEVELOPPER3(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER3(...) ORV_DETAIL_DEVELOPPER2(ORV_DETAIL_DEVELOPPER2(ORV_DETAIL_DEVELOPPER2(ORV_DETAIL_DEVELOPPER2(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER2(...) ORV_DETAIL_DEVELOPPER1(ORV_DETAIL_DEVELOPPER1(ORV_DETAIL_DEVELOPPER1(ORV_DETAIL_DEVELOPPER1(__VA_ARGS__))))
#define ORV_DETAIL_DEVELOPPER1(...) __VA_ARGS__
#define ORV_DETAIL_POUR_CHAQUE(m, contexte, ...)                                                   \
  __VA_OPT__(ORV_DETAIL_DEVELOPPER(ORV_DETAIL_POUR_CHAQUE_AIDE(m, contexte, __VA_ARGS__)))
#define ORV_DETAIL_POUR_CHAQUE_AIDE(m, contexte, a1, ...)                                          \
  m(contexte, a1) __VA_OPT__(ORV_DETAIL_POUR_CHAQUE_ENCORE ORV_DETAIL_PARENTHESES(m, contexte, __VA_ARGS__))
#define ORV_DETAIL_POUR_CHAQUE_ENCORE() ORV_DETAIL_POUR_CHAQUE_AIDE
