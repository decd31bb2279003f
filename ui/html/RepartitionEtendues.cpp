/*
 * Fits columns and the cells spanning them to each other. RepartirEtendues keeps a copy of both
 * sets of sizes, tries RepartirEnUnePasse, and if that gives up puts the copies back and runs
 * RepartirParTours. The single pass keeps column sums in TSommes and visited cells in one TGroupe
 * per range of columns, and writes the cells' sizes only once every visit is done. The rounds
 * write each size at once and start over after each growth.
 */
#include "ui/html/RepartitionEtendues.h"

#include <algorithm>
#include <list>
#include <map>

namespace orv {
namespace {

// Sums of sizes over a range, updated as columns grow.
class TSommes {
public:
  explicit TSommes(const std::vector<int32_t>& ATailles) : FArbre(ATailles.size() + 1, 0) {
    for (size_t i = 0; i < ATailles.size(); ++i) Ajouter(i, ATailles[i]);
  }
  void Ajouter(size_t AIndex, int64_t AValeur) {
    for (size_t i = AIndex + 1; i < FArbre.size(); i += i & (~i + 1)) FArbre[i] += AValeur;
  }
  int64_t Somme(size_t ADebut, size_t ANombre) const { return Prefixe(ADebut + ANombre) - Prefixe(ADebut); }

private:
  int64_t Prefixe(size_t AFin) const {
    int64_t somme = 0;
    for (size_t i = AFin; i > 0; i -= i & (~i + 1)) somme += FArbre[i];
    return somme;
  }
  // A Fenwick tree, used from index 1: entry i sums as many sizes, ending at the i-th, as the
  // lowest set bit of i, so a change or a sum touches about log n entries. Sizes 10, 20, 30 give
  // entries 10, 30, 30, and Somme(1, 2) is (30 + 30) - 10 = 50.
  std::vector<int64_t> FArbre;
};

// The cells already visited over the same columns, by their size: all see the same sums, so all of
// them no larger than the sum take the same new size together.
struct TGroupe {
  size_t Debut = 0;
  size_t Nombre = 0;
  int64_t Ecarts = 0;
  std::map<int64_t, std::list<int32_t*>> ParTaille;
  // The number of the last growth that visited this group, compared with marque.
  uint64_t Marque = 0;
};

}  // namespace

bool RepartirEnUnePasse(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                        bool AToujoursAffecter) {
  TSommes sommes(ATailles);
  std::map<std::pair<size_t, size_t>, TGroupe> groupes;
  std::vector<std::vector<TGroupe*>> parColonne(ATailles.size());
  // Cells visited while their columns summed to 0: they are seen again once the sum is positive.
  std::vector<std::vector<size_t>> enAttente(ATailles.size());
  std::vector<bool> reprise(AEtendues.size(), false);
  uint64_t marque = 0;
  // Brings a group up to date after a growth. With a gap of 2, two columns summing to 50 gave
  // their cell 52: if the sum becomes 60 the cell takes 62, but at 51 it keeps 52, being larger
  // than the sum yet still fitting with the gap.
  const auto revoir = [&](TGroupe& AGroupe) {
    const int64_t somme = sommes.Somme(AGroupe.Debut, AGroupe.Nombre);
    if (somme <= 0) return;
    auto& parTaille = AGroupe.ParTaille;
    std::list<int32_t*> rejoints;
    while (!parTaille.empty() && parTaille.begin()->first <= somme) {
      rejoints.splice(rejoints.end(), parTaille.begin()->second);
      parTaille.erase(parTaille.begin());
    }
    // Inserted only after the loop: with no gap the new size equals the sum, and the loop would
    // pick it up again.
    auto& nouvelle = parTaille[BornerGeometrieTable(somme + AGroupe.Ecarts)];
    nouvelle.splice(nouvelle.end(), rejoints);
  };
  const auto groupeDe = [&](size_t ADebut, size_t ANombre) -> TGroupe& {
    TGroupe& groupe = groupes[{ADebut, ANombre}];
    if (groupe.Nombre == 0) {
      groupe.Debut = ADebut;
      groupe.Nombre = ANombre;
      groupe.Ecarts = static_cast<int64_t>(ANombre - 1) * AEspace;
      // These pointers stay valid as groups are added, since a std::map does not move its
      // elements.
      for (size_t i = ADebut; i < ADebut + ANombre; ++i) parColonne[i].push_back(&groupe);
    }
    return groupe;
  };
  for (size_t k = 0; k < AEtendues.size(); ++k) {
    const TCelluleEtendue& cellule = AEtendues[k];
    if (cellule.Debut >= ATailles.size() || cellule.Nombre < 2) continue;
    const size_t nombre = std::min(cellule.Nombre, ATailles.size() - cellule.Debut);
    TGroupe& groupe = groupeDe(cellule.Debut, nombre);
    const int64_t somme = sommes.Somme(cellule.Debut, nombre);
    int64_t taille = *cellule.Taille;
    if (somme <= 0) {
      // A sum of 0 cannot be shared in proportion. The cell waits under each of its columns, so
      // whichever grows first finds it; reprise keeps it from being taken twice.
      for (size_t i = cellule.Debut; i < cellule.Debut + nombre; ++i) enAttente[i].push_back(k);
      continue;
    }
    if (AToujoursAffecter || taille <= somme) {
      taille = BornerGeometrieTable(somme + groupe.Ecarts);
    } else if (const int64_t a = taille - groupe.Ecarts; a > somme) {
      // The columns grow by a / sum, the last taking what the others leave of a.
      int64_t reste = a;
      for (size_t i = cellule.Debut; i < cellule.Debut + nombre; ++i) {
        // Columns 10 and 20 under a cell of 52 with a gap of 2: a is 50, the first gets 10 * 50 /
        // 30 = 16 and the last the remaining 34, so rounding loses nothing.
        const int64_t nouvelle = i + 1 == cellule.Debut + nombre ? reste : ATailles[i] * a / somme;
        reste -= nouvelle;
        sommes.Ajouter(i, nouvelle - ATailles[i]);
        ATailles[i] = static_cast<int32_t>(nouvelle);
      }
      // Visited again from the first: the cells over these columns, each group once. A cell seen
      // while its columns summed to 0 may now grow them, earlier than this one: the restarts are
      // then played as they come.
      ++marque;
      for (size_t i = cellule.Debut; i < cellule.Debut + nombre; ++i) {
        // A group is listed under each of its columns; the mark lets it be visited once per
        // growth.
        for (TGroupe* autre : parColonne[i])
          if (autre->Marque != marque) {
            autre->Marque = marque;
            revoir(*autre);
          }
        for (const size_t attente : enAttente[i]) {
          if (reprise[attente]) continue;
          const TCelluleEtendue& autre = AEtendues[attente];
          const size_t n = std::min(autre.Nombre, ATailles.size() - autre.Debut);
          const int64_t s = sommes.Somme(autre.Debut, n);
          if (s <= 0) continue;
          // A column of 0 can grow through the rounding remainder: 1, 1, 1, 0 stretched to 10
          // become 3, 3, 3, 1. A waiting cell of 20 over that last column and another of 0 now
          // sees a sum of 1 and would have to grow it, which this pass does not replay.
          if (!AToujoursAffecter && *autre.Taille > s && *autre.Taille - groupeDe(autre.Debut, n).Ecarts > s)
            return false;
        }
        // The cells waiting here that now see a positive sum take their size as members.
        auto& liste = enAttente[i];
        std::erase_if(liste, [&](size_t AAttente) {
          if (reprise[AAttente]) return true;
          const TCelluleEtendue& autre = AEtendues[AAttente];
          const size_t n = std::min(autre.Nombre, ATailles.size() - autre.Debut);
          const int64_t s = sommes.Somme(autre.Debut, n);
          if (s <= 0) return false;
          TGroupe& g = groupeDe(autre.Debut, n);
          // The check above has ruled out growth, so a cell larger than the sum fits once the gaps
          // are counted and keeps its size.
          g.ParTaille[AToujoursAffecter || *autre.Taille <= s ? BornerGeometrieTable(s + g.Ecarts) : *autre.Taille]
              .push_back(autre.Taille);
          reprise[AAttente] = true;
          return true;
        });
      }
    }
    groupe.ParTaille[taille].push_back(cellule.Taille);
  }
  // Cells in no group keep their size: those still waiting, spanning fewer than two columns or
  // starting past the last one.
  for (auto& [cle, groupe] : groupes)
    for (auto& [taille, cellules] : groupe.ParTaille)
      for (int32_t* cellule : cellules) *cellule = static_cast<int32_t>(taille);
  return true;
}

void RepartirParTours(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                      bool AToujoursAffecter, size_t AToursMax) {
  size_t tours = 0;
  bool recommencer = !AEtendues.empty();
  // A round ends at its first growth, and one without growth is the last. When AToursMax stops the
  // loop, the cells after the last one that grew its columns are not visited again.
  while (recommencer && tours++ < AToursMax) {
    recommencer = false;
    for (const TCelluleEtendue& cellule : AEtendues) {
      if (cellule.Debut >= ATailles.size() || cellule.Nombre < 2) continue;
      const size_t nombre = std::min(cellule.Nombre, ATailles.size() - cellule.Debut);
      int64_t somme = 0;
      for (size_t i = cellule.Debut; i < cellule.Debut + nombre; ++i) somme += ATailles[i];
      if (somme <= 0) continue;
      const int64_t ecarts = static_cast<int64_t>(nombre - 1) * AEspace;
      if (AToujoursAffecter || *cellule.Taille <= somme) {
        *cellule.Taille = BornerGeometrieTable(somme + ecarts);
        continue;
      }
      const int64_t a = *cellule.Taille - ecarts;
      if (a <= somme) continue;
      int64_t reste = a;
      for (size_t i = cellule.Debut; i < cellule.Debut + nombre; ++i) {
        const int64_t nouvelle = i + 1 == cellule.Debut + nombre ? reste : ATailles[i] * a / somme;
        reste -= nouvelle;
        ATailles[i] = static_cast<int32_t>(nouvelle);
      }
      recommencer = true;
      break;
    }
  }
}

void RepartirEtendues(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                      bool AToujoursAffecter, size_t AToursMax) {
  const std::vector<int32_t> tailles = ATailles;
  std::vector<int32_t> cellules;
  cellules.reserve(AEtendues.size());
  for (const TCelluleEtendue& cellule : AEtendues) cellules.push_back(*cellule.Taille);
  // AToursMax plays no part when the single pass succeeds; it bounds only the rounds below.
  if (RepartirEnUnePasse(ATailles, AEtendues, AEspace, AToujoursAffecter)) return;
  ATailles = tailles;
  for (size_t i = 0; i < AEtendues.size(); ++i) *AEtendues[i].Taille = cellules[i];
  RepartirParTours(ATailles, AEtendues, AEspace, AToujoursAffecter, AToursMax);
}

}  // namespace orv
