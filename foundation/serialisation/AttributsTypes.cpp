/*
 * Provides comparison and serialisation routines that work on bare addresses, and the rules that
 * pick one for a type descriptor. A routine knows its type only from its own code, so a wrong
 * pairing of routine and field would read or overwrite neighbouring memory; the choice therefore
 * checks widths where they can vary. In each registry, Calculer lets the type's own attribute win.
 * Comparers and serialisers then fall back on kind and size, while EntreesInitiales ties exact
 * types to their routines. A null answer means that no operation fits.
 */
#include "foundation/serialisation/AttributsTypes.h"

#include <cstring>

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/text/Doubles.h"
#include "foundation/text/TypesUtiles.h"

namespace orv {

namespace {

// Values are read by copy: a field inside a packed record may be unaligned.
template <class T>
T Lire(const void* AAdresse) {
  T v;
  std::memcpy(&v, AAdresse, sizeof v);
  return v;
}

// Callers name T whenever the value's own type could differ: a bare 1 or 0 would be deduced as int
// and write four bytes into a one-byte field.
template <class T>
void Ecrire(void* AAdresse, T AValeur) {
  std::memcpy(AAdresse, &AValeur, sizeof AValeur);
}

// The natural order of the containers' default comparers.
template <class T>
int32_t ComparerNaturel(const void* AA, const void* AB) {
  // T decides the order as well as the width: the byte FF is 255 as uint8_t and sorts after 1, but
  // would be -1 as int8_t.
  return OrdreNaturel<T>::Comparer(Lire<T>(AA), Lire<T>(AB));
}

// The size is a template argument because the comparison function type takes two addresses and has
// no place for a length.
template <size_t N>
int32_t ComparerOctets(const void* AA, const void* AB) {
  int32_t r;
  ComparerZonesOctets(AA, AB, N, r);
  return r;
}

// Ties one writer and one reader to the same T, so both directions agree on the width. The read
// finishes before the field is touched: if it throws, the old value stays. A mode that is neither
// of the two does nothing.
template <class T, void (IFormatter::*AEcrire)(T), T (IFormatter::*ALire)()>
void SerialiserValeur(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode == mSerialise)
    (AFormateur.*AEcrire)(Lire<T>(AContenu));
  else if (AMode == mDeserialise)
    Ecrire<T>(AContenu, (AFormateur.*ALire)());
}

}  // namespace

// Wraps a plain function in the interface that the registry hands out.
Ref<IComparateurNonType> CreerComparateur(TypeFoncComparaisonNonType AFonction) {
  return Creer<TComparateurNonTypeFoncComparaison>(AFonction);
}

// For set widths without a function of their own, the size is kept in the object. It must be
// positive, as a negative one would become huge in the cast; Calculer checks this before creating
// one.
int32_t TComparateurEnsemble::Comparer(const void* AA, const void* AB) {
  int32_t r;
  ComparerZonesOctets(AA, AB, static_cast<size_t>(FSize), r);
  return r;
}

// TBaseComparer

int32_t TBaseComparer::ComparerAnsiChar(const void* AA, const void* AB) { return ComparerNaturel<uint8_t>(AA, AB); }
// Read as a byte, since memory holding something other than 0 or 1 is not a valid C++ bool.
int32_t TBaseComparer::ComparerBoolean(const void* AA, const void* AB) { return ComparerNaturel<uint8_t>(AA, AB); }
int32_t TBaseComparer::ComparerByte(const void* AA, const void* AB) { return ComparerNaturel<uint8_t>(AA, AB); }
int32_t TBaseComparer::ComparerWord(const void* AA, const void* AB) { return ComparerNaturel<uint16_t>(AA, AB); }
// Orders by UTF-16 code unit, with no language rules: Z (90) comes before a (97).
int32_t TBaseComparer::ComparerChar(const void* AA, const void* AB) { return ComparerNaturel<uint16_t>(AA, AB); }
int32_t TBaseComparer::ComparerCardinal(const void* AA, const void* AB) { return ComparerNaturel<uint32_t>(AA, AB); }
int32_t TBaseComparer::ComparerInteger(const void* AA, const void* AB) { return ComparerNaturel<int32_t>(AA, AB); }
int32_t TBaseComparer::ComparerInt64(const void* AA, const void* AB) { return ComparerNaturel<int64_t>(AA, AB); }
// A plain comparison: a NaN compares equal to anything.
int32_t TBaseComparer::ComparerDate(const void* AA, const void* AB) {
  const double x = Lire<double>(AA), y = Lire<double>(AB);
  return x < y ? -1 : y < x ? 1 : 0;
}
// AA and AB are the addresses of the references, and what is compared is the object addresses they
// hold. Two distinct objects with equal content are therefore different, and the order between
// objects has no lasting meaning.
int32_t TBaseComparer::ComparerTObject(const void* AA, const void* AB) { return ComparerNaturel<uintptr_t>(AA, AB); }
int32_t TBaseComparer::ComparerTGUID(const void* AA, const void* AB) { return ComparerNaturel<Guid>(AA, AB); }

// Uses the total order of doubles, where ComparerDate relies on bare < tests.
int32_t TBaseComparer::ComparerDouble(const void* AA, const void* AB) {
  return ComparerDoubles(Lire<double>(AA), Lire<double>(AB));
}

int32_t TBaseComparer::ComparerTexte(const void* AA, const void* AB) {
  // The same address is the same string, so the text need not be scanned. Strings are used through
  // a cast, not through Lire, because copying a String byte by byte would bypass its copy
  // constructor; a live String must therefore be at each address.
  if (AA == AB) return 0;
  int32_t r;
  ComparerTextesSansCasse(*static_cast<const String*>(AA), *static_cast<const String*>(AB), r);
  return r;
}

int32_t TBaseComparer::ComparerBlob(const void* AA, const void* AB) {
  int32_t r;
  ComparerTableauxOctets(*static_cast<const TBytes*>(AA), *static_cast<const TBytes*>(AB), r);
  // Only the sign of the result is kept, so callers see -1, 0 or 1 whatever size of difference
  // comes back.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int32_t TBaseComparer::ComparerEnsembleDeuxOctets(const void* AA, const void* AB) { return ComparerOctets<2>(AA, AB); }
int32_t TBaseComparer::ComparerEnsembleQuatreOctets(const void* AA, const void* AB) {
  return ComparerOctets<4>(AA, AB);
}
// Widths such as 5, 6, 7 and 9 match no integer type, so these sets are compared as raw bytes.
int32_t TBaseComparer::ComparerEnsembleCinqOctets(const void* AA, const void* AB) { return ComparerOctets<5>(AA, AB); }
int32_t TBaseComparer::ComparerEnsembleSixOctets(const void* AA, const void* AB) { return ComparerOctets<6>(AA, AB); }
int32_t TBaseComparer::ComparerEnsembleSeptOctets(const void* AA, const void* AB) { return ComparerOctets<7>(AA, AB); }
int32_t TBaseComparer::ComparerEnsembleHuitOctets(const void* AA, const void* AB) { return ComparerOctets<8>(AA, AB); }
int32_t TBaseComparer::ComparerEnsembleNeufOctets(const void* AA, const void* AB) { return ComparerOctets<9>(AA, AB); }

// TBaseSerialiseur

void TBaseSerialiseur::SerialiserBool(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  // Whatever is not zero is written as true, and reading stores exactly 1 or 0: a field holding
  // 255 comes back as 1.
  if (AMode == mSerialise)
    AFormateur.WriteBoolean(Lire<uint8_t>(AContenu) != 0);
  else if (AMode == mDeserialise)
    Ecrire<uint8_t>(AContenu, AFormateur.ReadBoolean() ? 1 : 0);
}

void TBaseSerialiseur::SerialiserChar(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<char16_t, &IFormatter::WriteChar, &IFormatter::ReadChar>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserShortInt(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<int8_t, &IFormatter::WriteShortInt, &IFormatter::ReadShortInt>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserByte(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<uint8_t, &IFormatter::WriteByte, &IFormatter::ReadByte>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserSmallInt(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<int16_t, &IFormatter::WriteSmallInt, &IFormatter::ReadSmallInt>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserWord(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<uint16_t, &IFormatter::WriteWord, &IFormatter::ReadWord>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserInteger(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<int32_t, &IFormatter::WriteInteger, &IFormatter::ReadInteger>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserCardinal(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<uint32_t, &IFormatter::WriteCardinal, &IFormatter::ReadCardinal>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserSingle(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<float, &IFormatter::WriteSingle, &IFormatter::ReadSingle>(AMode, AContenu, AFormateur);
}
void TBaseSerialiseur::SerialiserDouble(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  SerialiserValeur<double, &IFormatter::WriteDouble, &IFormatter::ReadDouble>(AMode, AContenu, AFormateur);
}

// Written out by hand because the date operations take an extra argument and do not fit
// SerialiserValeur. Both directions must pass the same flag.
void TBaseSerialiseur::SerialiserTDateTime(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode == mSerialise)
    AFormateur.WriteDateTime(Lire<TDateTime>(AContenu), false);
  else if (AMode == mDeserialise)
    Ecrire<TDateTime>(AContenu, AFormateur.ReadDateTime(false));
}

void TBaseSerialiseur::SerialiserString(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode == mSerialise)
    AFormateur.WriteString(*static_cast<const String*>(AContenu));
  else if (AMode == mDeserialise)
    *static_cast<String*>(AContenu) = AFormateur.ReadString();
}

// Reading a value back from text is refused here, and the content is left untouched.
bool TStringReprDecl::FromStrinRepr(StringView, void*) const { return false; }

// The registries. Every operation chosen by kind reads and writes exactly
// ASize bytes; a width that no operation has gets none.

Ref<IComparateurNonType> TInfosGlobalesComparateurs::Calculer(PTypeInfo ATypeInfo, int32_t ASize) {
  if (!ATypeInfo) return nullptr;
  // The type's own comparer comes before the choice by kind, and ASize plays no part in it.
  if (ATypeInfo->Attributs && ATypeInfo->Attributs->DefaultComparer)
    return ATypeInfo->Attributs->DefaultComparer();
  TypeFoncComparaisonNonType fonction = nullptr;
  switch (ATypeInfo->Kind) {
    case tkInteger:
    case tkEnumeration:
      switch (ASize) {
        case 1: fonction = &TBaseComparer::ComparerByte; break;
        case 2: fonction = &TBaseComparer::ComparerWord; break;
        case 4:
          // ComparerInteger orders as signed, so it is given to integers only; a four-byte
          // enumeration ends up without a comparer. So do widths like 3 or 8.
          if (ATypeInfo->Kind == tkInteger) fonction = &TBaseComparer::ComparerInteger;
          break;
      }
      break;
    case tkFloat:
      // The width alone is not enough: another eight-byte float type would not hold the bits of a
      // double.
      if (ASize == 8 && ATypeInfo->FloatType == ftDouble) fonction = &TBaseComparer::ComparerDouble;
      break;
    case tkSet:
      switch (ASize) {
        case 1: fonction = &TBaseComparer::ComparerByte; break;
        case 2: fonction = &TBaseComparer::ComparerEnsembleDeuxOctets; break;
        case 4: fonction = &TBaseComparer::ComparerEnsembleQuatreOctets; break;
        case 5: fonction = &TBaseComparer::ComparerEnsembleCinqOctets; break;
        case 6: fonction = &TBaseComparer::ComparerEnsembleSixOctets; break;
        case 7: fonction = &TBaseComparer::ComparerEnsembleSeptOctets; break;
        case 8: fonction = &TBaseComparer::ComparerEnsembleHuitOctets; break;
        case 9: fonction = &TBaseComparer::ComparerEnsembleNeufOctets; break;
        default:
          // Takes the widths not listed, such as 3 or 16. A size of zero or less leaves the
          // function null, so no comparer is returned.
          if (ASize > 0) return Creer<TComparateurEnsemble>(ASize);
      }
      break;
    // Object references and strings have one width each, so ASize is not checked for them.
    case tkClass: fonction = &TBaseComparer::ComparerTObject; break;
    case tkUString: fonction = &TBaseComparer::ComparerTexte; break;
    case tkChar:
      if (ASize == 1) fonction = &TBaseComparer::ComparerAnsiChar;
      break;
    default: break;
  }
  return fonction ? CreerComparateur(fonction) : nullptr;
}

// These exact types need an entry because kind and width are not enough for them. Calculer treats
// a four-byte integer as signed, which would turn the uint32_t 3000000000 into -1294967296 and
// sort it below 0. It also has no eight-byte integer case.
void TInfosGlobalesComparateurs::EntreesInitiales(TypeDictionnaire& ADictionnaire) {
  // Date-times are Doubles here, with the Double's descriptor: they get the
  // total order of doubles.
  const std::pair<PTypeInfo, TypeFoncComparaisonNonType> entrees[] = {
      {TypeInfo<uint32_t>(), &TBaseComparer::ComparerCardinal},
      {TypeInfo<bool>(), &TBaseComparer::ComparerBoolean},
      {TypeInfo<int32_t>(), &TBaseComparer::ComparerInteger},
      {TypeInfo<double>(), &TBaseComparer::ComparerDouble},
      {TypeInfo<uint16_t>(), &TBaseComparer::ComparerWord},
      {TypeInfo<char16_t>(), &TBaseComparer::ComparerChar},
      {TypeInfo<int64_t>(), &TBaseComparer::ComparerInt64},
      {TypeInfo<Guid>(), &TBaseComparer::ComparerTGUID},
  };
  for (const auto& [type, fonction] : entrees) ADictionnaire.emplace(type, CreerComparateur(fonction));
}

// The width checks protect the neighbours of a field: SerialiserWord used on a one-byte field
// would store two bytes when reading. A mismatch between descriptor and size gives null instead.
TSerialiseur_ TInfosGlobalesSerialiseurs::Calculer(PTypeInfo ATypeInfo, int32_t ASize) {
  if (!ATypeInfo) return nullptr;
  if (ATypeInfo->Attributs && ATypeInfo->Attributs->DefaultSerializer)
    return ATypeInfo->Attributs->DefaultSerializer();
  switch (ATypeInfo->Kind) {
    case tkInteger:
      switch (ATypeInfo->OrdType) {
        case otSByte: return ASize == 1 ? &TBaseSerialiseur::SerialiserShortInt : nullptr;
        case otUByte: return ASize == 1 ? &TBaseSerialiseur::SerialiserByte : nullptr;
        case otSWord: return ASize == 2 ? &TBaseSerialiseur::SerialiserSmallInt : nullptr;
        case otUWord: return ASize == 2 ? &TBaseSerialiseur::SerialiserWord : nullptr;
        // The unsigned kind shares the signed routine because only the 32 bits have to survive:
        // 4294967295 travels as -1 and is stored back as the same bits.
        case otSLong:
        case otULong: return ASize == 4 ? &TBaseSerialiseur::SerialiserInteger : nullptr;
      }
      return nullptr;
    case tkFloat:
      if (ASize == 8 && ATypeInfo->FloatType == ftDouble) return &TBaseSerialiseur::SerialiserDouble;
      // Four-byte floats can be serialised although the comparer registry offers nothing for them.
      if (ASize == 4 && ATypeInfo->FloatType == ftSingle) return &TBaseSerialiseur::SerialiserSingle;
      return nullptr;
    case tkUString: return &TBaseSerialiseur::SerialiserString;
    // The formatter has no one-byte character operation.
    default: return nullptr;
  }
}

// No case of Calculer returns SerialiserCardinal, SerialiserBool or SerialiserChar; this table is
// what ties them to their types.
void TInfosGlobalesSerialiseurs::EntreesInitiales(TypeDictionnaire& ADictionnaire) {
  ADictionnaire.emplace(TypeInfo<uint32_t>(), &TBaseSerialiseur::SerialiserCardinal);
  ADictionnaire.emplace(TypeInfo<bool>(), &TBaseSerialiseur::SerialiserBool);
  ADictionnaire.emplace(TypeInfo<int32_t>(), &TBaseSerialiseur::SerialiserInteger);
  ADictionnaire.emplace(TypeInfo<double>(), &TBaseSerialiseur::SerialiserDouble);
  ADictionnaire.emplace(TypeInfo<uint16_t>(), &TBaseSerialiseur::SerialiserWord);
  ADictionnaire.emplace(TypeInfo<char16_t>(), &TBaseSerialiseur::SerialiserChar);
  ADictionnaire.emplace(TypeInfo<String>(), &TBaseSerialiseur::SerialiserString);
}

// There is no fallback by kind: without the attribute a type has no text form here. The tests run
// from the outside in, each making the next access valid.
TClassStringReprDecl TInfosGlobalesStringRepr::Calculer(PTypeInfo ATypeInfo, int32_t) {
  if (!ATypeInfo || !ATypeInfo->Attributs || !ATypeInfo->Attributs->DefaultStringRepr) return nullptr;
  return ATypeInfo->Attributs->DefaultStringRepr();
}

}  // namespace orv
