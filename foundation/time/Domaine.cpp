#include "foundation/time/Domaine.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {
bool CycleValide(TypeNumeroCycle c) { return c >= NumeroCycleMin && c <= NumeroCycleMax; }
}  // namespace

bool TypeDomaine::Contient(TypeNumeroCycle ACycle) const {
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
  for (size_t i = 0; i < TypeNumerosCycles::Taille; ++i)
    cycles.Octets()[i] = static_cast<uint8_t>(Valeur >> (8 * i));
  return cycles;
}

void TypeDomaine::SetCycles(const TypeNumerosCycles& ACycles) {
  Valeur = 0;
  for (size_t i = 0; i < TypeNumerosCycles::Taille; ++i)
    Valeur |= uint64_t{ACycles.Octets()[i]} << (8 * i);
}

int TypeDomaine::Comparer(const TypeDomaine& AGauche, const TypeDomaine& ADroite) {
  if (AGauche.Valeur < ADroite.Valeur) return -1;
  return AGauche.Valeur > ADroite.Valeur ? 1 : 0;
}

String TypeDomaine::ToString() const {
  String texte;
  int longueurSuite = 0;
  // Bit 63 is scanned too (a word read from outside may carry it); the
  // position 64 closes the last run.
  for (int cycle = 1; cycle <= 64; ++cycle) {
    const bool membre = cycle <= 63 && ((Valeur >> cycle) & 1u) != 0;
    if (membre) {
      ++longueurSuite;
      continue;
    }
    if (longueurSuite == 0) continue;
    if (!texte.empty()) texte += u',';
    if (longueurSuite > 1) texte += IntToStr(cycle - longueurSuite) + u"..";
    texte += IntToStr(cycle - 1);
    longueurSuite = 0;
  }
  return u"[" + texte + u"]";
}

}  // namespace orv
