// The tree list model against plain vectors, side by side in each iteration.
// "ajout_arbre": 100 000 nodes of depth 1 to 6, each added as the last child of a node on the path
// to the node added before it (the order a screen that loads a tree meets), inside one update
// bracket, then the one refresh that closes it; the anchor ("ratio_vecteurs", target 3) builds the
// same tree from the same records in a vector of nodes with vectors of children, then numbers it
// by a plain depth-first walk (ranks, levels, visible flags).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "lists/tables/TableAffTreeList.h"

namespace orv {
namespace {

constexpr int32_t kNoeuds = 100000;

// The parent of each node (0 for the top level; node i is the i-th added, from 1).
std::vector<uint32_t> FormeArbre() {
  std::mt19937 alea(11);
  std::vector<uint32_t> peres{0};
  std::vector<uint32_t> chemin{0};  // chemin[d]: the node of depth d on the current path
  for (int32_t i = 1; i <= kNoeuds; ++i) {
    const auto profondeur = static_cast<size_t>(alea() % std::min<size_t>(6, chemin.size())) + 1;
    chemin.resize(profondeur);
    peres.push_back(chemin.back());
    chemin.push_back(static_cast<uint32_t>(i));
  }
  return peres;
}

void BM_AjoutArbre(benchmark::State& AState) {
  const std::vector<uint32_t> peres = FormeArbre();
  const TypeTreeNode modele = DefaultTreeNode(u"noeud", nullptr);
  // One tree emptied between iterations, as a view refilled: its memory is kept.
  TTableAffTreeList arbre;
  auto notre = [&] {
    arbre.Vider();
    std::vector<uint32_t> numeros(peres.size(), 0);
    const double t = bench::ChronometrerCpu([&] {
      arbre.DebutMiseAJour();
      for (size_t i = 1; i < peres.size(); ++i)
        numeros[i] = arbre.AjouterFils(numeros[peres[i]], cPositionDernierFils, modele);
      arbre.FinMiseAJour();
    });
    if (arbre.Noeud(numeros.back())->ChampTri != kNoeuds) AState.SkipWithError("wrong ranks");
    return t;
  };
  // Kept from one iteration to the next, as the table's memory is by the allocator: neither side
  // pays for touching fresh pages.
  std::vector<TypeTreeNode> noeuds;
  noeuds.reserve(peres.size());
  auto ancre = [&] {
    noeuds.clear();
    const double t = bench::ChronometrerCpu([&] {
      noeuds.emplace_back();  // the root
      for (size_t i = 1; i < peres.size(); ++i) {
        noeuds.push_back(modele);
        noeuds.back().NumeroPere = peres[i];
        noeuds[peres[i]].NumerosFils.push_back(static_cast<uint32_t>(i));
      }
      struct Etape {
        uint32_t Noeud;
        int32_t Niveau;
        bool Montre;
      };
      std::vector<Etape> pile;
      for (auto it = noeuds[0].NumerosFils.rbegin(); it != noeuds[0].NumerosFils.rend(); ++it)
        pile.push_back({*it, 1, true});
      int32_t rang = 1;
      while (!pile.empty()) {
        const Etape e = pile.back();
        pile.pop_back();
        TypeTreeNode& n = noeuds[e.Noeud];
        n.ChampTri = rang++;
        n.Level = e.Niveau;
        n.Visible = e.Montre;
        for (auto it = n.NumerosFils.rbegin(); it != n.NumerosFils.rend(); ++it)
          pile.push_back({*it, e.Niveau + 1, n.Visible && n.EstDeploye});
      }
      benchmark::DoNotOptimize(noeuds.data());
    });
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"vecteurs", ancre}});
}
BENCHMARK(BM_AjoutArbre)->Name("ajout_arbre")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
