// Developer and support options: plain records that the code reads directly
// (packet sizes, trace switches, the dark theme), each field described for
// the options editor, each record named as an option set. The description of
// a set is a static table, declared once beside the record:
//
//   struct TypeOptionsExemple {
//     bool debug = false;
//     struct { uint32_t niveau = 1; } trace;
//   };
//   // in the .cpp:
//   ORV_OPTIONS(TypeOptionsExemple, u"Options Exemple",
//               (debug, u"active le mode de debug"),
//               (trace.niveau, u"niveau des traces"));
//
// gives each option its path (the field names joined by "."), its type
// descriptor, its default (the field of a default-built record), its
// description and its place in the record. The option files and the options
// exchanged with servers name options by these paths: they are a file format,
// spelled exactly as they always were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

// The description attached to an option.
struct DeclOption {
  constexpr explicit DeclOption(StringView ADescription) : FDescription(ADescription) {}
  StringView FDescription;
};
// Attached to an option record: the description is the name of the set.
struct DeclNomOptions : DeclOption {
  using DeclOption::DeclOption;
};

struct TInfoOption {
  StringView Chemin;
  DeclOption Declaration;
  PTypeInfo Type;
  int32_t Decalage;  // byte offset of the field in the record
  int32_t Taille;    // byte size of the field
};

struct TDescriptionOptions {
  DeclNomOptions Nom;
  StringView NomType;
  std::span<const TInfoOption> Options;  // in declaration order
  const void* Defaut;                    // a record holding the defaults

  // The option of a path, whatever the case of its letters (as option files
  // compare names); nil when the set has none.
  const TInfoOption* Trouver(StringView AChemin) const;
};

// The description of an option record type (declared with ORV_OPTIONS).
template <class R>
const TDescriptionOptions& DescriptionOptions() {
  return DescriptionOptionsDe(static_cast<R*>(nullptr));
}

// The option's field in a record of its set, typed; nil when the path names
// no option of the set or an option of another type.
template <class T, class R>
T* Option(R& AEnregistrement, StringView AChemin) {
  const TInfoOption* info = DescriptionOptions<R>().Trouver(AChemin);
  if (!info || info->Type != TypeInfo<T>()) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(&AEnregistrement) + info->Decalage);
}
// The option's default value; nil as above.
template <class T, class R>
const T* DefautOption(StringView AChemin) {
  const TDescriptionOptions& d = DescriptionOptions<R>();
  const TInfoOption* info = d.Trouver(AChemin);
  if (!info || info->Type != TypeInfo<T>()) return nullptr;
  return reinterpret_cast<const T*>(static_cast<const char*>(d.Defaut) + info->Decalage);
}

namespace detail {
template <class T>
TInfoOption InfoOptionDe(StringView AChemin, StringView ADescription, size_t ADecalage) {
  static_assert(AvecTypeInfo<T>, "an option of a type without descriptor");
  return {AChemin, DeclOption(ADescription), TypeInfo<T>(), static_cast<int32_t>(ADecalage),
          static_cast<int32_t>(sizeof(T))};
}
}  // namespace detail

}  // namespace orv

// Defines the description of the option record R (in the record's namespace,
// in one .cpp): its set's name and its options, each (path, description).
#define ORV_OPTIONS(R, NomEnsemble, ...)                                                           \
  const ::orv::TDescriptionOptions& DescriptionOptionsDe(R*) {                                     \
    static_assert(std::is_standard_layout_v<R>, "an option record must be standard-layout");       \
    static const R defaut{};                                                                       \
    static const ::orv::TInfoOption options[] = {                                                  \
        ORV_DETAIL_POUR_CHAQUE(ORV_DETAIL_OPTION, R, __VA_ARGS__)};                                \
    static const ::orv::TDescriptionOptions description{::orv::DeclNomOptions(NomEnsemble), u"" #R, \
                                                        options, &defaut};                         \
    return description;                                                                            \
  }                                                                                                \
  static_assert(true)

#define ORV_DETAIL_OPTION(R, P) ORV_DETAIL_OPTION_APPLIQUER(ORV_DETAIL_OPTION_CHAMP, (R, ORV_DETAIL_SANS_PARENTHESES P))
#define ORV_DETAIL_SANS_PARENTHESES(...) __VA_ARGS__
#define ORV_DETAIL_OPTION_APPLIQUER(m, arguments) m arguments
#define ORV_DETAIL_OPTION_CHAMP(R, Chemin, Description)                                            \
  ::orv::detail::InfoOptionDe<std::remove_cvref_t<decltype(std::declval<R&>().Chemin)>>(           \
      u"" #Chemin, Description, offsetof(R, Chemin)),
