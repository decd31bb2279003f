/*
 * Holds the run-time descriptors of the built-in types and the functions that use a descriptor to
 * handle a value of unknown static type. TypeInfo<T>() reaches an InfoTypeDe overload by passing a
 * null T*, which serves only to select the overload and is not read. Each overload returns the
 * address of a function-local static, so calls share one immutable descriptor and callers may keep
 * the pointer. GetEnumName and GetEnumValue go between ordinals and text through the descriptor's
 * bounds and names, while LireOrdinal and EcrireOrdinal go between ordinals and raw storage
 * through its kind and width.
 */
#include "foundation/object/TypeInfo.h"

#include <cstring>
#include <limits>

#include "platform/rtl/Format.h"

namespace orv {

// The kind's number is the index, so the table must stay in the order of TTypeKind. It has 23
// entries, and a kind of 23 or more gives "tkUnknown".
StringView NomGenreType(TTypeKind AKind) {
  static constexpr StringView noms[] = {
      u"tkUnknown", u"tkInteger",   u"tkChar",    u"tkEnumeration", u"tkFloat",   u"tkString",
      u"tkSet",     u"tkClass",     u"tkMethod",  u"tkWChar",       u"tkLString", u"tkWString",
      u"tkVariant", u"tkArray",     u"tkRecord",  u"tkInterface",   u"tkInt64",   u"tkDynArray",
      u"tkUString", u"tkClassRef",  u"tkPointer", u"tkProcedure",   u"tkMRecord",
  };
  return AKind < std::size(noms) ? noms[AKind] : noms[tkUnknown];
}

namespace {

// Serves 1, 2 and 4-byte types only, since OrdTypeDe rejects other sizes at compile time; the
// 64-bit descriptors are therefore written out by hand.
template <class T>
constexpr TTypeInfo InfoOrdinal(TTypeKind AKind, StringView ANom) {
  return TTypeInfo{.Kind = AKind,
                   .Nom = ANom,
                   .Taille = sizeof(T),
                   .OrdType = detail::OrdTypeDe<T>(),
                   .Min = std::numeric_limits<T>::min(),
                   .Max = std::numeric_limits<T>::max()};
}

constexpr StringView NomsBooleens[] = {u"False", u"True"};

// Folds only a to z, so accented letters must match exactly.
bool EgauxSansCasseAscii(StringView AA, StringView AB) {
  if (AA.size() != AB.size()) return false;
  for (size_t i = 0; i < AA.size(); ++i) {
    char16_t x = AA[i], y = AB[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

PTypeInfo InfoTypeDe(bool*) {
  static constexpr TTypeInfo info{.Kind = tkEnumeration,
                                  .Nom = u"Boolean",
                                  .Taille = 1,
                                  .OrdType = otUByte,
                                  .Min = 0,
                                  .Max = 1,
                                  .NomsValeurs = NomsBooleens};
  return &info;
}

PTypeInfo InfoTypeDe(int8_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<int8_t>(tkInteger, u"ShortInt");
  return &info;
}
PTypeInfo InfoTypeDe(uint8_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<uint8_t>(tkInteger, u"Byte");
  return &info;
}
PTypeInfo InfoTypeDe(int16_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<int16_t>(tkInteger, u"SmallInt");
  return &info;
}
PTypeInfo InfoTypeDe(uint16_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<uint16_t>(tkInteger, u"Word");
  return &info;
}
PTypeInfo InfoTypeDe(int32_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<int32_t>(tkInteger, u"Integer");
  return &info;
}
PTypeInfo InfoTypeDe(uint32_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<uint32_t>(tkInteger, u"Cardinal");
  return &info;
}
PTypeInfo InfoTypeDe(char16_t*) {
  static constexpr TTypeInfo info = InfoOrdinal<char16_t>(tkWChar, u"Char");
  return &info;
}
// OrdType keeps its default, otSLong, which does not describe these 8 bytes; readers must test
// Kind first, as LireOrdinal does.
PTypeInfo InfoTypeDe(int64_t*) {
  static constexpr TTypeInfo info{.Kind = tkInt64,
                                  .Nom = u"Int64",
                                  .Taille = 8,
                                  .Min = std::numeric_limits<int64_t>::min(),
                                  .Max = std::numeric_limits<int64_t>::max()};
  return &info;
}
PTypeInfo InfoTypeDe(uint64_t*) {
  // The original run-time gives an unsigned 64-bit type the bounds 0 and -1.
  static constexpr TTypeInfo info{.Kind = tkInt64, .Nom = u"UInt64", .Taille = 8, .Min = 0, .Max = -1};
  return &info;
}
PTypeInfo InfoTypeDe(float*) {
  static constexpr TTypeInfo info{.Kind = tkFloat, .Nom = u"Single", .Taille = 4, .FloatType = ftSingle};
  return &info;
}
PTypeInfo InfoTypeDe(double*) {
  static constexpr TTypeInfo info{.Kind = tkFloat, .Nom = u"Double", .Taille = 8, .FloatType = ftDouble};
  return &info;
}
PTypeInfo InfoTypeDe(String*) {
  static const TTypeInfo info{.Kind = tkUString,
                              .Nom = u"string",
                              .Taille = static_cast<int32_t>(sizeof(String)),
                              .Operations = detail::OperationsValeur<String>()};
  return &info;
}
PTypeInfo InfoTypeDe(Guid*) {
  // offsetof needs a standard layout, and 4 + 2 + 2 + 8 = 16 leaves no room for padding between
  // the fields.
  static_assert(std::is_standard_layout_v<Guid> && sizeof(Guid) == 16);
  static const TChampEnregistrement champs[] = {
      detail::ChampDe<uint32_t>(u"D1", offsetof(Guid, D1)),
      detail::ChampDe<uint16_t>(u"D2", offsetof(Guid, D2)),
      detail::ChampDe<uint16_t>(u"D3", offsetof(Guid, D3)),
      detail::ChampDe<std::array<uint8_t, 8>>(u"D4", offsetof(Guid, D4)),
  };
  static const TTypeInfo info{.Kind = tkRecord, .Nom = u"TGUID", .Taille = 16, .Champs = champs};
  return &info;
}

String GetEnumName(PTypeInfo AType, int64_t AValeur) {
  // The last test covers a descriptor with fewer names than its bounds allow. For Boolean, 1 gives
  // "True" and 5 gives "5".
  if (AType->Kind == tkEnumeration && AValeur >= AType->Min && AValeur <= AType->Max &&
      static_cast<size_t>(AValeur - AType->Min) < AType->NomsValeurs.size())
    return String(AType->NomsValeurs[static_cast<size_t>(AValeur - AType->Min)]);
  return IntToStr(AValeur);
}

// An enumeration accepts names only: "1" gives -1 for Boolean, so the decimal text GetEnumName
// falls back to is not read back.
int64_t GetEnumValue(PTypeInfo AType, StringView ANom) {
  if (AType->Kind == tkEnumeration) {
    for (size_t i = 0; i < AType->NomsValeurs.size(); ++i)
      if (EgauxSansCasseAscii(AType->NomsValeurs[i], ANom)) return AType->Min + static_cast<int64_t>(i);
    return -1;
  }
  int64_t valeur;
  return TryStrToInt64(ANom, valeur) ? valeur : -1;
}

int64_t LireOrdinal(PTypeInfo AType, const void* AValeur) {
  // The argument only carries the type to read. memcpy lets the value lie at an unaligned address,
  // and the cast extends by sign: byte 0xFF gives -1 as otSByte, 255 as otUByte.
  auto lire = [AValeur]<class T>(T) {
    T v;
    std::memcpy(&v, AValeur, sizeof v);
    return static_cast<int64_t>(v);
  };
  if (AType->Kind == tkInt64) return lire(int64_t{});
  switch (AType->OrdType) {
    case otSByte: return lire(int8_t{});
    case otUByte: return lire(uint8_t{});
    case otSWord: return lire(int16_t{});
    case otUWord: return lire(uint16_t{});
    case otSLong: return lire(int32_t{});
    case otULong: return lire(uint32_t{});
  }
  return 0;
}

void EcrireOrdinal(PTypeInfo AType, void* AValeur, int64_t AOrdinal) {
  // Keeps the low bits without checking Min and Max: 300 written to a Byte stores 44. Only the
  // type's own width is overwritten.
  auto ecrire = [AValeur, AOrdinal]<class T>(T) {
    const T v = static_cast<T>(AOrdinal);
    std::memcpy(AValeur, &v, sizeof v);
  };
  if (AType->Kind == tkInt64) return ecrire(int64_t{});
  switch (AType->OrdType) {
    case otSByte: return ecrire(int8_t{});
    case otUByte: return ecrire(uint8_t{});
    case otSWord: return ecrire(int16_t{});
    case otUWord: return ecrire(uint16_t{});
    case otSLong: return ecrire(int32_t{});
    case otULong: return ecrire(uint32_t{});
  }
}

}  // namespace orv
