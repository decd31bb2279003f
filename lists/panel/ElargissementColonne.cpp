/*
 * Shares a width among the declared columns in one pass. Each shown column takes its weight's part
 * of what is left, so rounding and the surplus of capped columns flow to those after it. FCount,
 * not the vector's size, says how many entries are real.
 */
#include "lists/panel/ElargissementColonne.h"

#include <algorithm>
#include <limits>

#include "lists/grid/KerbelListe.h"

namespace orv {

void TTableElargissementsColonnes::Clear() {
  FCount = 0;
  FColonnes.clear();
  FColonnes.shrink_to_fit();
}

void TTableElargissementsColonnes::DefinirElargissement(StringView ANomColonne, int32_t ACoefficient,
                                                        int32_t AMaximum) {
  // A zero weight would divide by zero in the priority below.
  if (ACoefficient == 0) return;
  TypeElargissementColonne e;
  e.Nom = String(ANomColonne);
  e.Coeff = ACoefficient;
  e.Maximum = AMaximum;
  e.Priorite = AMaximum == 0 ? std::numeric_limits<double>::infinity()
                             : static_cast<double>(AMaximum) / static_cast<double>(ACoefficient);
  // Grows by five at a time, so default entries may follow the real ones.
  if (static_cast<int32_t>(FColonnes.size()) <= FCount) FColonnes.resize(FColonnes.size() + 5);
  FColonnes[static_cast<size_t>(FCount)] = std::move(e);
  ++FCount;
}

int32_t TTableElargissementsColonnes::Elargir(TKerbelListe& AListe, int32_t AEspaceDisponible) {
  if (FCount == 0) return 0;
  int32_t total = 0;
  bool avecMaximum = false;
  for (int32_t i = 0; i < FCount; ++i) {
    const TypeElargissementColonne& e = FColonnes[static_cast<size_t>(i)];
    if (!AListe.ColonneAffichee(e.Nom)) continue;
    total += e.Coeff;
    avecMaximum = avecMaximum || e.Maximum != 0;
  }
  if (total == 0) return 0;
  if (avecMaximum) {
    // Spare entries have priority 0 and would sort ahead of positive ones, pushing real entries
    // past FCount.
    FColonnes.resize(static_cast<size_t>(FCount));
    // With 100 to share, weights 1 and 1 and one cap of 10, the capped column takes 10 and the
    // other 90; in the reverse order 40 would stay unused.
    std::stable_sort(FColonnes.begin(), FColonnes.end(),
                     [](const TypeElargissementColonne& AA, const TypeElargissementColonne& AB) {
                       return AA.Priorite < AB.Priorite;
                     });
  }
  int32_t reste = AEspaceDisponible;
  for (int32_t i = 0; i < FCount; ++i) {
    const TypeElargissementColonne& e = FColonnes[static_cast<size_t>(i)];
    if (!AListe.ColonneAffichee(e.Nom)) continue;
    // The product may pass 32 bits; the quotient never exceeds the remaining width.
    int32_t part = static_cast<int32_t>(static_cast<int64_t>(reste) * e.Coeff / total);
    if (e.Maximum != 0 && part > e.Maximum) part = e.Maximum;
    AListe.SetLargeurColonne(e.Nom, AListe.GetLargeurColonne(e.Nom) + part);
    total -= e.Coeff;
    reste -= part;
  }
  return AEspaceDisponible - reste;
}

}  // namespace orv
