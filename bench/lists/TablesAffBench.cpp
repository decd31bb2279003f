// The display tables of the lists against plain sorts and passes, side by side in each iteration.
// "tri_table_aff": 100 000 users sorted on two columns with many ties (8 names, 50 first names),
// the direction of the first level changed each time; ours re-ranks the articles through the
// table's sort field (ActualiserIndex); the anchor std::sort of the article numbers with the same
// comparison ("ratio_sort", target 2), and with parents (10 000 groups of 9 members, "parents" 1) the
// same sort then a pass that places each member under its group (target 3).
// "visibilite_table_aff": a three-level tree of 100 000 articles, a tenth of the groups collapsed
// and expanded in turn; ours recomputes the visible fields (RecalculerVisibilite), the anchor one
// pass over a vector of parent indexes ("ratio_passe", target 3).
// "tri_liste_table_aff": the list panel's sort change of "tri_liste" (100 000 rows, 1 000 selected)
// with the display table as the grid's owner instead of the test owner.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "bench/lists/PanneauBanc.h"
#include "lists/essais/TableAffUtilisateursEssai.h"

namespace orv {
namespace {

constexpr uint32_t kArticles = 100000;
const char16_t* const kNomsBanc[] = {u"Martin", u"Bernard", u"Thomas", u"Petit",
                                     u"Robert", u"Richard", u"Durand", u"Dubois"};

// 100 000 users, flat, or 10 000 groups each followed by 9 members.
void RemplirUtilisateurs(TTableAffUtilisateursEssai& ATable, bool AParents) {
  std::mt19937 alea(7);
  uint32_t groupe = 0;
  for (uint32_t u = 1; u <= kArticles; ++u) {
    const bool estGroupe = AParents && u % 10 == 1;
    const uint32_t article =
        ATable.Ajouter(u, kNomsBanc[alea() % 8], u"p" + IntToStr(static_cast<int32_t>(alea() % 50)),
                       estGroupe || !AParents ? 0 : groupe, estGroupe, u"g");
    if (estGroupe) groupe = article;
  }
}

void BM_TriTableAff(benchmark::State& AState) {
  const bool parents = AState.range(0) != 0;
  TTableAffUtilisateursEssai table(parents);
  RemplirUtilisateurs(table, parents);
  table.Table().Interfaceur()->SetSurActualisationDonnees([](int32_t) {});
  table.SetColonnesTri({cColNomEssai, cColPrenomEssai}, false);
  TXiTableAffListeSelec<TypeAffUtilisateurEssai>& xi = table.Table();
  bool decroissant = false;
  xi.Interfaceur()->SetEtatTri(0x0101);
  xi.ActualiserIndex();
  auto notre = [&] {
    decroissant = !decroissant;
    xi.Interfaceur()->SetEtatTri(decroissant ? 0x01FF : 0x0101);
    return bench::ChronometrerCpu([&] { xi.ActualiserIndex(); });
  };
  auto ancre = [&] {
    const TNumerosArticles numeros = xi.GetNumeros();
    std::vector<uint32_t> ordre(numeros.begin(), numeros.end());
    xi.Interfaceur()->SetEtatTri(decroissant ? 0x0101 : 0x01FF);  // the direction ours will sort in
    const double t = bench::ChronometrerCpu([&] {
      std::sort(ordre.begin(), ordre.end(), [&](uint32_t AA, uint32_t AB) {
        const int32_t c = table.ComparerContenus(*xi.Contenu(AA), *xi.Contenu(AB));
        return c != 0 ? c < 0 : AA < AB;
      });
      if (parents) {
        // Each member right after its group: the groups in order, then their members.
        std::vector<uint32_t> place;
        place.reserve(ordre.size());
        std::vector<std::vector<uint32_t>> membres(xi.Etendue() + 1);
        for (const uint32_t n : ordre)
          if (const uint32_t pere = xi.Contenu(n)->NumeroPere) membres[pere - xi.GetNumeroBase()].push_back(n);
        for (const uint32_t n : ordre) {
          if (xi.Contenu(n)->NumeroPere != 0) continue;
          place.push_back(n);
          const auto& m = membres[n - xi.GetNumeroBase()];
          place.insert(place.end(), m.begin(), m.end());
        }
        benchmark::DoNotOptimize(place.data());
      }
      benchmark::DoNotOptimize(ordre.data());
    });
    xi.Interfaceur()->SetEtatTri(decroissant ? 0x01FF : 0x0101);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"sort", ancre}});
}
BENCHMARK(BM_TriTableAff)
    ->Name("tri_table_aff")
    ->ArgName("parents")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_VisibiliteTableAff(benchmark::State& AState) {
  // Level 1: 1 000 groups; level 2: 10 groups each; level 3: 9 members each.
  TTableAffUtilisateursEssai table(true);
  std::vector<uint32_t> peres;  // by article - base
  std::vector<uint32_t> groupesNiveau2;
  uint32_t u = 0;
  for (int32_t g = 0; g < 1000; ++g) {
    const uint32_t g1 = table.Ajouter(++u, u"G", u"", 0, true);
    for (int32_t s = 0; s < 10; ++s) {
      const uint32_t g2 = table.Ajouter(++u, u"S", u"", g1, true);
      groupesNiveau2.push_back(g2);
      for (int32_t m = 0; m < 8; ++m) table.Ajouter(++u, u"M", u"", g2);
    }
  }
  TXiTableAffListeSelec<TypeAffUtilisateurEssai>& xi = table.Table();
  const uint32_t base = xi.GetNumeroBase();
  // The anchor's own copy: parent index and expanded flag per article.
  const auto n = static_cast<size_t>(xi.Etendue());
  std::vector<uint32_t> parent(n + 1, 0);
  std::vector<uint8_t> deploye(n + 1, 0), visible(n + 1, 0);
  for (const uint32_t a : xi.Numeros()) {
    const TypeAffUtilisateurEssai* c = xi.Contenu(a);
    parent[a - base] = c->NumeroPere == 0 ? 0 : c->NumeroPere - base;
    deploye[a - base] = c->FEstDeploye;
  }
  std::vector<uint32_t> repliables;
  for (size_t i = 0; i < groupesNiveau2.size(); i += 10) repliables.push_back(groupesNiveau2[i]);
  xi.RecalculerVisibilite();
  bool replie = false;
  auto basculer = [&] {
    replie = !replie;
    for (const uint32_t a : repliables) {
      TypeAffUtilisateurEssai c = *xi.Contenu(a);
      c.FEstDeploye = !replie;
      xi.ModifierArticle(a, &c);
      deploye[a - base] = !replie;
    }
  };
  auto notre = [&] {
    basculer();
    return bench::ChronometrerCpu([&] { xi.RecalculerVisibilite(); });
  };
  auto ancre = [&] {
    return bench::ChronometrerCpu([&] {
      // Parents come before their children in number order.
      for (size_t i = 1; i <= n; ++i) {
        const uint32_t p = parent[i];
        visible[i] = p == 0 ? 1 : static_cast<uint8_t>(deploye[p] && visible[p]);
      }
      benchmark::DoNotOptimize(visible.data());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"passe", ancre}});
}
BENCHMARK(BM_VisibiliteTableAff)->Name("visibilite_table_aff")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TriListeTableAff(benchmark::State& AState) {
  bench::TPanneauBanc banc(800, 600, static_cast<int32_t>(kArticles), 4, false);
  TTableAffUtilisateursEssai table(false);
  RemplirUtilisateurs(table, false);
  TKerbelListe& liste = banc.Liste();
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(table.Table().Interfaceur().get()));
  table.Actualiser();
  std::vector<int32_t> selection;
  for (int32_t i = 0; i < 1000; ++i) selection.push_back(1 + i * 97);
  liste.SetLignesSelectionnees(selection);
  banc.Panneau->SetNombreTris(1);
  banc.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe& APanneau, const TKBCustomSkinListe::TypeTrisChanges&) {
    table.SetColonnesTri({APanneau.GetCurseurTri(1).NumeroColonne() - 1}, true);
  };
  banc.Panneau->Reorganiser();
  bool decroissant = false;
  auto notre = [&] {
    decroissant = !decroissant;
    const double t = bench::ChronometrerCpu(
        [&] { banc.Panneau->AppliquerTri(banc.Panneau->GetCurseurTri(1), 1, decroissant ? int8_t{-1} : int8_t{1}); });
    if (liste.NombreLignesSelectionnees() != 1000) AState.SkipWithError("selection lost");
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {});
  liste.SetInterfaceurListe(nullptr);
  liste.Terminer();
}
BENCHMARK(BM_TriListeTableAff)->Name("tri_liste_table_aff")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
