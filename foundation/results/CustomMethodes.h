// Type-method tables: what the typed parameters (CustomParametre.h) and the
// parameter arrays (CustomArray.h) do with a value whatever its kind (empty
// it, write it, read it; for strings also test and compare), one table per
// kind. Each table also declares its data kind in the meta-information
// registry under a fixed identifier and name, so that a kind can be named and
// linked to the classes that carry it. A table is a class used only through
// its static operations:
//
//   TMethodesInteger::Serialiser(42, formateur, TFSTout::Classe());
//   Ref<IMetaInfo> genre = TMethodesInteger::DeclarerMetaInfo();   // "INTEGER"
#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

class IFormatter;

// Arrays that the typed parameters share with their callers: a change made
// through one holder is seen through the other. Nil is the empty array.
using TBytesPartage = std::shared_ptr<TBytes>;
using TIntegerDynArrayPartage = std::shared_ptr<std::vector<int32_t>>;

class TCustomMethodes : public TClasseNonInstanciable {};

// What every table offers (T is the kind's value type). The empty value is
// the value-initialised T; ALiberer is ignored by every table.
template <class M>
concept MethodesType = std::derived_from<M, TCustomMethodes> &&
    requires(typename M::TValeur& AV, IFormatter& AF, TypeClasseFormatSerialisation AFormat) {
  M::Vider(AV, false);
  M::Serialiser(AV, AF, AFormat);
  { M::Deserialiser(AF, AFormat) } -> std::same_as<typename M::TValeur>;
  { M::DeclarerMetaInfo() } -> std::same_as<Ref<IMetaInfo>>;
};

template <class T>
class TMethodesValeur : public TCustomMethodes {
public:
  using TValeur = T;
  static void Vider(T& AValeur, bool /*ALiberer*/) { AValeur = T{}; }
};

#define ORV_DETAIL_METHODES_TYPE(T)                                                               \
  static void Serialiser(const T& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat); \
  static T Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);           \
  static Ref<IMetaInfo> DeclarerMetaInfo()

// "BOOLEAN": one byte.
class TMethodesBooleen : public TMethodesValeur<bool> {
public:
  ORV_DETAIL_METHODES_TYPE(bool);
};
// "Byte": written as an Integer (the byte zero-extended); read back to its low 8 bits.
class TMethodesByte : public TMethodesValeur<uint8_t> {
public:
  ORV_DETAIL_METHODES_TYPE(uint8_t);
};
// "TBYTES", alias "TBYTEDYNARRAY": Int32 length, then the bytes.
class TMethodesBytes : public TMethodesValeur<TBytesPartage> {
public:
  ORV_DETAIL_METHODES_TYPE(TBytesPartage);
};
// "CARDINAL", aliases "LONGWORD", "LONGCARD", "UINT32".
class TMethodesCardinal : public TMethodesValeur<uint32_t> {
public:
  ORV_DETAIL_METHODES_TYPE(uint32_t);
};
// "TDateTime": the formatter's date and time, in local time.
class TMethodesDateTime : public TMethodesValeur<TDateTime> {
public:
  ORV_DETAIL_METHODES_TYPE(TDateTime);
};
// "DOUBLE", alias "REAL".
class TMethodesDouble : public TMethodesValeur<double> {
public:
  ORV_DETAIL_METHODES_TYPE(double);
};
// "INT64".
class TMethodesInt64 : public TMethodesValeur<int64_t> {
public:
  ORV_DETAIL_METHODES_TYPE(int64_t);
};
// "INTEGER", alias "LONGINT".
class TMethodesInteger : public TMethodesValeur<int32_t> {
public:
  ORV_DETAIL_METHODES_TYPE(int32_t);
};
// "TINTEGERDYNARRAY": the count as an Integer, then each element as an Integer.
class TMethodesIntegerDynArray : public TMethodesValeur<TIntegerDynArrayPartage> {
public:
  ORV_DETAIL_METHODES_TYPE(TIntegerDynArrayPartage);
};
// "STRING".
class TMethodesString : public TMethodesValeur<String> {
public:
  ORV_DETAIL_METHODES_TYPE(String);

  static bool EstValeurNulle(const String& AValeur) { return AValeur.empty(); }
  // -1, 0 or 1 in the user's locale without regard to case; AMode 1 reverses
  // the order (descending). AParam is not used.
  static int32_t Comparer(const String& AValeur1, const String& AValeur2, int32_t AMode, IInterface* AParam);
};

#undef ORV_DETAIL_METHODES_TYPE

}  // namespace orv
