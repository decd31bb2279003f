/*
 * Turns values of each kind into formatter calls and back, and declares each kind in the
 * meta-information registry. The typed parameters reach these tables through their
 * SerialiserValeur and DeserialiserValeur, so every Serialiser here must stay the mirror of its
 * Deserialiser: both use the same formatter type, and neither writes a kind marker that could
 * reveal a mismatch. The format argument is ignored throughout, so a value is written alike in
 * every format. The tables hold no state; only the string table also compares.
 */
#include "foundation/results/CustomMethodes.h"

#include "foundation/serialisation/AttributsTypes.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

// TMethodesBooleen

void TMethodesBooleen::Serialiser(const bool& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteBoolean(AValeur);
}
bool TMethodesBooleen::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadBoolean();
}
Ref<IMetaInfo> TMethodesBooleen::DeclarerMetaInfo() {
  // LierClasseEtType hangs a kind's back link on the object answered here and looks for it again
  // when another class of the same kind is declared. The identifier and name must therefore stay
  // constant from call to call.
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{D5381AE6-CC50-4DE4-A078-91796D74706F}"), u"BOOLEAN");
}

// TMethodesByte

void TMethodesByte::Serialiser(const uint8_t& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteInteger(AValeur);
}
uint8_t TMethodesByte::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  // Keeps the low 8 bits instead of raising on an integer outside 0..255: 300 (0x12C) reads as 44,
  // and -1 as 255.
  return static_cast<uint8_t>(AFormateur.ReadInteger() & 0xFF);
}
Ref<IMetaInfo> TMethodesByte::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}"), u"Byte");
}

// TMethodesBytes

void TMethodesBytes::Serialiser(const TBytesPartage& AValeur, IFormatter& AFormateur,
                                TypeClasseFormatSerialisation) {
  // Nil stands for the empty array and cannot be dereferenced, so it is written as zero bytes. Nil
  // and an allocated array of length 0 thus give the same output.
  if (AValeur)
    AFormateur.WriteBytes(*AValeur);
  else
    AFormateur.WriteBytes({});
}
TBytesPartage TMethodesBytes::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  TBytes octets = AFormateur.ReadBytes();
  // Restores the convention that nil is the empty array. An allocated array of length 0 comes back
  // as nil, so holders must test the pointer before using it.
  if (octets.empty()) return nullptr;
  // The array read is a fresh one with a single holder: two parameters that shared an array before
  // being written no longer share it once read.
  return std::make_shared<TBytes>(std::move(octets));
}
Ref<IMetaInfo> TMethodesBytes::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}"), u"TBYTES",
                                         {u"TBYTEDYNARRAY"});
}

// TMethodesCardinal

void TMethodesCardinal::Serialiser(const uint32_t& AValeur, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation) {
  // Unsigned calls of its own, because half the range does not fit an Integer: 3000000000 exceeds
  // 2147483647.
  AFormateur.WriteCardinal(AValeur);
}
uint32_t TMethodesCardinal::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadCardinal();
}
Ref<IMetaInfo> TMethodesCardinal::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{D4B4E294-DF27-413D-9616-D75D69765B60}"), u"CARDINAL",
                                         {u"LONGWORD", u"LONGCARD", u"UINT32"});
}

// TMethodesDateTime

void TMethodesDateTime::Serialiser(const TDateTime& AValeur, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation) {
  // The flag must be the same here and in Deserialiser, otherwise a date would be written under
  // one convention and read under another.
  AFormateur.WriteDateTime(AValeur, false);
}
TDateTime TMethodesDateTime::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadDateTime(false);
}
Ref<IMetaInfo> TMethodesDateTime::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}"), u"TDateTime");
}

// TMethodesDouble

void TMethodesDouble::Serialiser(const double& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteDouble(AValeur);
}
double TMethodesDouble::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadDouble();
}
Ref<IMetaInfo> TMethodesDouble::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{D7216D02-09B3-4B38-9C83-F7435A77B025}"), u"DOUBLE",
                                         {u"REAL"});
}

// TMethodesInt64

void TMethodesInt64::Serialiser(const int64_t& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteInt64(AValeur);
}
int64_t TMethodesInt64::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadInt64();
}
Ref<IMetaInfo> TMethodesInt64::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}"), u"INT64");
}

// TMethodesInteger

void TMethodesInteger::Serialiser(const int32_t& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteInteger(AValeur);
}
int32_t TMethodesInteger::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadInteger();
}
Ref<IMetaInfo> TMethodesInteger::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}"), u"INTEGER",
                                         {u"LONGINT"});
}

// TMethodesIntegerDynArray

void TMethodesIntegerDynArray::Serialiser(const TIntegerDynArrayPartage& AValeur, IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation) {
  // As for the byte arrays, nil is written as an array of no elements, never dereferenced.
  if (AValeur)
    AFormateur.EcrireTableauInteger(*AValeur);
  else
    AFormateur.EcrireTableauInteger({});
}
TIntegerDynArrayPartage TMethodesIntegerDynArray::Deserialiser(IFormatter& AFormateur,
                                                               TypeClasseFormatSerialisation) {
  std::vector<int32_t> tableau = AFormateur.LireTableauInteger();
  // No elements gives nil, not an allocated empty vector; otherwise the vector is moved into a new
  // shared holder without copying its elements.
  if (tableau.empty()) return nullptr;
  return std::make_shared<std::vector<int32_t>>(std::move(tableau));
}
Ref<IMetaInfo> TMethodesIntegerDynArray::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}"),
                                         u"TINTEGERDYNARRAY");
}

// TMethodesString

void TMethodesString::Serialiser(const String& AValeur, IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteString(AValeur);
}
String TMethodesString::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.ReadString();
}
Ref<IMetaInfo> TMethodesString::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(Guid::Litteral("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"), u"STRING");
}

// Only the case of two empty strings is settled here; one empty string against a non-empty one
// still goes to the locale comparison, which decides their order.
int32_t TMethodesString::Comparer(const String& AValeur1, const String& AValeur2, int32_t AMode, IInterface*) {
  // Two empty strings are the same (empty) value without asking the locale.
  const int32_t r = AValeur1.empty() && AValeur2.empty() ? 0 : TBaseComparer::ComparerTexte(&AValeur1, &AValeur2);
  // Negating swaps before and after but leaves equality at 0, so a search finds the same matches
  // in both directions. For "a" and "b", r is -1: mode 0 answers -1 and mode 1 answers 1. Any mode
  // other than 1 is ascending.
  return AMode == 1 ? -r : r;
}

}  // namespace orv
