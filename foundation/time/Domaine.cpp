/*
 * Keeps a set of cycles as the bits of one word, and supplies the order, stored form and text that
 * generic code reaches through untyped pointers. Contient, Inclure and Exclure ignore numbers out
 * of range, whereas SetCycles and the serialiser take the bits as they come. ToString therefore
 * masks bit 0 itself.
 */
#include "foundation/time/Domaine.h"

#include "foundation/serialisation/Formateur.h"
#include "foundation/text/EncodageSetOf.h"

namespace orv {

namespace {
bool CycleValide(TypeNumeroCycle AC) { return AC >= NumeroCycleMin && AC <= NumeroCycleMax; }
}  // namespace

bool TypeDomaine::Contient(TypeNumeroCycle ACycle) const {
  // The range test must come first: shifting a 64-bit word by 64 or more is undefined, and a
  // uint8_t can hold up to 255.
  return CycleValide(ACycle) && ((Valeur >> ACycle) & 1u) != 0;
}

void TypeDomaine::Inclure(TypeNumeroCycle ACycle) {
  if (CycleValide(ACycle)) Valeur |= uint64_t{1} << ACycle;
}

void TypeDomaine::Exclure(TypeNumeroCycle ACycle) {
  if (CycleValide(ACycle)) Valeur &= ~(uint64_t{1} << ACycle);
}

TypeNumerosCycles TypeDomaine::Cycles() const {
  TypeNumerosCycles cycles;
  // Byte i takes bits 8i to 8i + 7, so cycle 9 is bit 1 of byte 1, whatever the byte order of the
  // machine.
  for (size_t i = 0; i < TypeNumerosCycles::Taille; ++i)
    cycles.Octets()[i] = static_cast<uint8_t>(Valeur >> (8 * i));
  return cycles;
}

void TypeDomaine::SetCycles(const TypeNumerosCycles& ACycles) {
  // The old cycles are dropped, since the loop only adds bits.
  Valeur = 0;
  for (size_t i = 0; i < TypeNumerosCycles::Taille; ++i)
    Valeur |= uint64_t{ACycles.Octets()[i]} << (8 * i);
}

// The highest cycle found in only one of the two domains decides: {3} is 8 and sorts after {1,2},
// which is 6.
int TypeDomaine::Comparer(const TypeDomaine& AGauche, const TypeDomaine& ADroite) {
  if (AGauche.Valeur < ADroite.Valeur) return -1;
  return AGauche.Valeur > ADroite.Valeur ? 1 : 0;
}

String TypeDomaine::ToString() const {
  // Bit 0 is never a cycle; a bit 63 read from outside is shown as 63.
  const uint64_t cycles = Valeur & ~uint64_t{1};
  TypeSetOfByte ensemble;
  for (size_t i = 0; i < 8; ++i) ensemble.Octets[i] = static_cast<uint8_t>(cycles >> (8 * i));
  String texte;
  TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
  return texte;
}

// AContenu must point to a TypeDomaine; modes other than these two do nothing.
void SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur) {
  auto* domaine = static_cast<TypeDomaine*>(AContenu);
  if (AMode == mSerialise)
    AFormateur.WriteUInt64(domaine->Valeur);
  else if (AMode == mDeserialise)
    domaine->Valeur = AFormateur.ReadUInt64();
}

int32_t TComparerDomaine::ComparerDomaines(const void* AA, const void* AB) {
  return TypeDomaine::Comparer(*static_cast<const TypeDomaine*>(AA), *static_cast<const TypeDomaine*>(AB));
}

Ref<IComparateurNonType> TComparerDomaine::GetComparateur() { return CreerComparateur(&ComparerDomaines); }

TClassStringReprDecl TStringReprDomaine::Classe() {
  static const TStringReprDomaine declaration;
  return &declaration;
}

String TStringReprDomaine::ToStringRepr(const void* AContenu) const {
  return static_cast<const TypeDomaine*>(AContenu)->ToString();
}

}  // namespace orv
