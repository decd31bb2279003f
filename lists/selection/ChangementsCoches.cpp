/*
 * Keeps two sets of rows, selected and unchecked, over a content with checked states of its own,
 * and counts by how much they change its number of checked rows. Ecart makes the full count and
 * keeps it under a content version; the add and remove methods then adjust it row by row through
 * Modifier. Definir and Echanger drop it, so the next Ecart counts again.
 */
#include "lists/selection/ChangementsCoches.h"

namespace orv {

int32_t TChangementsCoches::Part(int32_t ALigne, bool AContenuCochee) const {
  // A row in both sets counts as selected.
  if (FSelectionnees.Contient(ALigne)) return AContenuCochee ? 0 : 1;
  return AContenuCochee && FDecochees.Contient(ALigne) ? -1 : 0;
}

template <class TypeChangement>
void TChangementsCoches::Modifier(int32_t ALigne, TypeChangement AChangement) {
  // Ecart skips rows outside the range too, so such a row changes its set but not the difference.
  if (!FCompte || ALigne < 0 || ALigne >= FNombreLignes) {
    AChangement();
    return;
  }
  const bool cochee = FEtatContenu(ALigne);
  const int32_t avant = Part(ALigne, cochee);
  AChangement();
  // Adding a row twice changes nothing the second time; selecting a row of FDecochees that the
  // content has checked goes from -1 to 0, so adds 1.
  FEcart += Part(ALigne, cochee) - avant;
}

void TChangementsCoches::AjouterSelectionnee(int32_t ALigne) {
  Modifier(ALigne, [&] { FSelectionnees.Ajouter(ALigne); });
}

void TChangementsCoches::EnleverSelectionnee(int32_t ALigne) {
  Modifier(ALigne, [&] { FSelectionnees.Enlever(ALigne); });
}

void TChangementsCoches::AjouterDecochee(int32_t ALigne) {
  Modifier(ALigne, [&] { FDecochees.Ajouter(ALigne); });
}

void TChangementsCoches::EnleverDecochee(int32_t ALigne) {
  Modifier(ALigne, [&] { FDecochees.Enlever(ALigne); });
}

void TChangementsCoches::Definir(std::span<const int32_t> ASelectionnees, std::span<const int32_t> ADecochees) {
  FSelectionnees = TypeEnsemble<int32_t>(ASelectionnees);
  FDecochees = TypeEnsemble<int32_t>(ADecochees);
  FCompte = false;
}

void TChangementsCoches::EchangerDansEnsemble(TypeEnsemble<int32_t>& AEnsemble, int32_t AA, int32_t AB) {
  const bool a = AEnsemble.Contient(AA), b = AEnsemble.Contient(AB);
  if (a == b) return;
  // In {2, 7}, exchanging 2 and 5 gives {5, 7}.
  AEnsemble.Enlever(a ? AA : AB);
  AEnsemble.Ajouter(a ? AB : AA);
}

void TChangementsCoches::Echanger(int32_t AA, int32_t AB) {
  EchangerDansEnsemble(FSelectionnees, AA, AB);
  EchangerDansEnsemble(FDecochees, AA, AB);
  // The content's rows moved under their states: what the difference read of them no longer holds.
  FCompte = false;
}

int32_t TChangementsCoches::Ecart(uint64_t AVersion, int32_t ANombreLignes) {
  if (FCompte && AVersion != 0 && AVersion == FVersion && ANombreLignes == FNombreLignes) return FEcart;
  int32_t ecart = 0;
  for (const int32_t ligne : FSelectionnees.Elements())
    if (ligne >= 0 && ligne < ANombreLignes && !FEtatContenu(ligne)) ++ecart;
  // Both sets ascend: one walk finds the unchecked rows that are not selected.
  const auto selectionnees = FSelectionnees.Elements();
  auto s = selectionnees.begin();
  for (const int32_t ligne : FDecochees.Elements()) {
    while (s != selectionnees.end() && *s < ligne) ++s;
    if (ligne >= 0 && ligne < ANombreLignes && (s == selectionnees.end() || *s != ligne) && FEtatContenu(ligne))
      --ecart;
  }
  // A count made under version 0 is not kept: the next call counts again.
  FCompte = AVersion != 0;
  FVersion = AVersion;
  FNombreLignes = ANombreLignes;
  FEcart = ecart;
  return ecart;
}

}  // namespace orv
