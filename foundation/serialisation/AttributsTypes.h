// What the tables of the database engine and the list displays do with a
// field known only by its type descriptor: compare two values, write and read
// one through a formatter, and for some types show it as text. A record type
// may name its own comparer, serialiser and text form (ORV_ATTRIBUTS_TYPE);
// otherwise a comparer and a serialiser are chosen from the kind and width of
// the type, always one that reads exactly the bytes of the field, or none.
// The answers are computed once per type and kept in three process-wide
// registries that any thread may ask:
//
//   Ref<IComparateurNonType> c = TInfosGlobalesComparateurs::Get(TypeInfo<double>(), 8);
//   if (c && c->Comparer(&a, &b) < 0) ...
//
// Declaring a record's own operations (before its ORV_ENREGISTREMENT):
//
//   class TComparerDomaine : public TComparerDecl {
//   public:
//     static Ref<IComparateurNonType> GetComparateur();
//   };
//   ORV_ATTRIBUTS_TYPE(TypeDomaine, TComparerDomaine, TSerializerDomaine, TStringReprDomaine);
//   ORV_ENREGISTREMENT(TypeDomaine, Valeur);
//
// (void for an operation the type does not declare).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

class IFormatter;

// Negative when the value at a comes first, 0 when equal, positive otherwise.
using TypeFoncComparaisonNonType = int32_t (*)(const void* AA, const void* AB);

class IComparateurNonType : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1EB112D2-0307-4DA0-83A4-08D86B787C8E}");
  // a and b: the addresses of the two values.
  virtual int32_t Comparer(const void* AA, const void* AB) = 0;
};

// A comparison function as a comparer. Built auto-free.
class TComparateurNonTypeFoncComparaison : public TObjetInterfacable, public IComparateurNonType {
  ORV_CLASSE(TComparateurNonTypeFoncComparaison, TObjetInterfacable, IComparateurNonType)
public:
  explicit TComparateurNonTypeFoncComparaison(TypeFoncComparaisonNonType AFonction)
      : TObjetInterfacable(true), FFonction(AFonction) {}
  int32_t Comparer(const void* AA, const void* AB) override { return FFonction(AA, AB); }
  TypeFoncComparaisonNonType Fonction() const { return FFonction; }

private:
  TypeFoncComparaisonNonType FFonction;
};

// Sets of any byte size, byte by byte from the first one. Built auto-free.
class TComparateurEnsemble : public TObjetInterfacable, public IComparateurNonType {
  ORV_CLASSE(TComparateurEnsemble, TObjetInterfacable, IComparateurNonType)
public:
  explicit TComparateurEnsemble(int32_t ASize) : TObjetInterfacable(true), FSize(ASize) {}
  int32_t Comparer(const void* AA, const void* AB) override;

private:
  int32_t FSize;
};

// A new comparer object over AFonction.
Ref<IComparateurNonType> CreerComparateur(TypeFoncComparaisonNonType AFonction);

ORV_ENUMERATION(TypeModeSerialisation, uint8_t, mSerialise, mDeserialise);

// Writes the value at AContenu through the formatter (mSerialise) or reads
// it into AContenu (mDeserialise).
using TSerialiseur_ = void (*)(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);

// Comparison functions over the values at two addresses: -1, 0 or 1.
class TBaseComparer : public TClasseNonInstanciable {
public:
  static int32_t ComparerAnsiChar(const void* AA, const void* AB);
  static int32_t ComparerBoolean(const void* AA, const void* AB);
  static int32_t ComparerByte(const void* AA, const void* AB);
  static int32_t ComparerWord(const void* AA, const void* AB);
  static int32_t ComparerChar(const void* AA, const void* AB);
  static int32_t ComparerCardinal(const void* AA, const void* AB);
  static int32_t ComparerInteger(const void* AA, const void* AB);
  static int32_t ComparerInt64(const void* AA, const void* AB);
  // Plain comparison: a NaN equals anything.
  static int32_t ComparerDate(const void* AA, const void* AB);
  // The total order of doubles (Doubles.h), NaNs included.
  static int32_t ComparerDouble(const void* AA, const void* AB);
  // Strings in the user's locale without regard to case (through the
  // comparison hook when one is installed).
  static int32_t ComparerTexte(const void* AA, const void* AB);
  static int32_t ComparerTObject(const void* AA, const void* AB);
  static int32_t ComparerTGUID(const void* AA, const void* AB);
  // Byte arrays (TBytes): the shorter first, equal lengths byte by byte.
  static int32_t ComparerBlob(const void* AA, const void* AB);
  // Sets of that many bytes, unsigned, the first different byte decides.
  static int32_t ComparerEnsembleDeuxOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleQuatreOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleCinqOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleSixOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleSeptOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleHuitOctets(const void* AA, const void* AB);
  static int32_t ComparerEnsembleNeufOctets(const void* AA, const void* AB);
};

// Serialisers: each reads and writes exactly the width of its type.
class TBaseSerialiseur : public TClasseNonInstanciable {
public:
  static void SerialiserBool(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserChar(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserShortInt(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserByte(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserSmallInt(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserWord(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserInteger(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserCardinal(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserSingle(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserDouble(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  // A date and time in local time.
  static void SerialiserTDateTime(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserString(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);
};

// Declarations of a type's own comparer and serialiser. A comparer
// declaration offers `static Ref<IComparateurNonType> GetComparateur();`, a
// serialiser declaration `static TSerialiseur_ GetSerialiseur();`.
class TComparerDecl : public TBaseComparer {};
class TSerializerDecl : public TBaseSerialiseur {};

// The text form of a type: a stateless single object per declaration class
// (like the serialisation formats), named by its class's Classe().
class TStringReprDecl : public TObject {
  ORV_CLASSE(TStringReprDecl, TObject)
public:
  // The text of the value at AContenu.
  virtual String ToStringRepr(const void* AContenu) const = 0;
  // The reverse conversion into AContenu; false: not available.
  virtual bool FromStrinRepr(StringView ATexte, void* AContenu) const;

protected:
  TStringReprDecl() = default;
};
using TClassStringReprDecl = const TStringReprDecl*;

// The attributes DefaultComparer, DefaultSerializer and DefaultStringRepr of
// a record type; each may be nil.
struct TAttributsType {
  Ref<IComparateurNonType> (*DefaultComparer)() = nullptr;
  TSerialiseur_ (*DefaultSerializer)() = nullptr;
  TClassStringReprDecl (*DefaultStringRepr)() = nullptr;
};

template <class Comparer, class Serializer, class StringRepr>
const TAttributsType* AttributsType() {
  static const TAttributsType attributs = [] {
    TAttributsType a;
    if constexpr (!std::is_void_v<Comparer>) {
      static_assert(std::is_base_of_v<TComparerDecl, Comparer>);
      a.DefaultComparer = &Comparer::GetComparateur;
    }
    if constexpr (!std::is_void_v<Serializer>) {
      static_assert(std::is_base_of_v<TSerializerDecl, Serializer>);
      a.DefaultSerializer = &Serializer::GetSerialiseur;
    }
    if constexpr (!std::is_void_v<StringRepr>) {
      static_assert(std::is_base_of_v<TStringReprDecl, StringRepr>);
      a.DefaultStringRepr = &StringRepr::Classe;
    }
    return a;
  }();
  return &attributs;
}

// A process-wide registry from a type to what is chosen for it. Derived
// gives `static T Calculer(PTypeInfo, int32_t ASize)` and
// `static void EntreesInitiales(TypeDictionnaire&)`. The registry is created
// with its initial entries on first use and freed by the late finalisers.
template <class Derived, class T>
class TSingletonInfosGlobales : public TClasseFinalisable {
public:
  using TypeDictionnaire = std::unordered_map<PTypeInfo, T>;

  // The answer for the type, computed and kept on the first request (a nil
  // answer too): the size given then decides for every later request.
  static T Get(PTypeInfo ATypeInfo, int32_t ASize) {
    {
      std::lock_guard verrou(FVerrou);
      TypeDictionnaire& d = Dictionnaire();
      if (auto it = d.find(ATypeInfo); it != d.end()) return it->second;
    }
    // Computed outside the lock: a type's own declaration may run any code.
    T valeur = Derived::Calculer(ATypeInfo, ASize);
    std::lock_guard verrou(FVerrou);
    // Another thread may have answered meanwhile: its answer stays.
    return Dictionnaire().try_emplace(ATypeInfo, std::move(valeur)).first->second;
  }

  // Enters an answer; a type already present raises EListError.
  static void Ajouter(PTypeInfo ATypeInfo, T AValeur) {
    std::lock_guard verrou(FVerrou);
    if (!Dictionnaire().try_emplace(ATypeInfo, std::move(AValeur)).second)
      throw EListError(String(SGenericDuplicateItem));
  }

  static void Finaliser() {
    TypeDictionnaire* d;
    {
      std::lock_guard verrou(FVerrou);
      d = std::exchange(FDictionnaire, nullptr);
    }
    delete d;
  }

private:
  // Called with the lock held.
  static TypeDictionnaire& Dictionnaire() {
    if (!FDictionnaire) {
      auto d = std::make_unique<TypeDictionnaire>();
      Derived::EntreesInitiales(*d);
      FDictionnaire = d.release();
      EnregistrerFinaliseur<Derived>(cfFinalisationTardive);
    }
    return *FDictionnaire;
  }

  static inline std::mutex FVerrou;
  static inline TypeDictionnaire* FDictionnaire = nullptr;
};

class TInfosGlobalesComparateurs
    : public TSingletonInfosGlobales<TInfosGlobalesComparateurs, Ref<IComparateurNonType>> {
public:
  static Ref<IComparateurNonType> Calculer(PTypeInfo ATypeInfo, int32_t ASize);
  static void EntreesInitiales(TypeDictionnaire& ADictionnaire);
};

class TInfosGlobalesSerialiseurs : public TSingletonInfosGlobales<TInfosGlobalesSerialiseurs, TSerialiseur_> {
public:
  static TSerialiseur_ Calculer(PTypeInfo ATypeInfo, int32_t ASize);
  static void EntreesInitiales(TypeDictionnaire& ADictionnaire);
};

class TInfosGlobalesStringRepr : public TSingletonInfosGlobales<TInfosGlobalesStringRepr, TClassStringReprDecl> {
public:
  static TClassStringReprDecl Calculer(PTypeInfo ATypeInfo, int32_t ASize);
  static void EntreesInitiales(TypeDictionnaire&) {}
};

}  // namespace orv

// Names a record type's own comparer, serialiser and text form (void for
// none); placed before the type's ORV_ENREGISTREMENT, in the type's namespace.
#define ORV_ATTRIBUTS_TYPE(T, Comparer, Serializer, StringRepr)                                    \
  [[maybe_unused]] inline const ::orv::TAttributsType* AttributsTypeDe(T*) {                       \
    return ::orv::AttributsType<Comparer, Serializer, StringRepr>();                               \
  }                                                                                                \
  static_assert(true)
