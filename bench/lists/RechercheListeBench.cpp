// One keystroke of the list panel's incremental search against the mask of
// its results alone, side by side in each iteration: "recherche_liste":
// 100 000 rows, 50 000 of them results (every other row). Ours: the panel's
// handling of the search's results (the hidden rows rebuilt, the panel laid
// out again with the rows' new heights). The anchor: a std::vector<bool>
// of the rows with the results cleared ("ratio_masque", target at most 10,
// and ours at most 20 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/lists/PanneauBanc.h"
#include "lists/panel/KBSkinListeRecherche.h"

namespace orv {
namespace {

constexpr int kLignesRecherche = 100000;

void BM_RechercheListe(benchmark::State& AState) {
  const int32_t lignes = bench::TailleBanc(kLignesRecherche);
  bench::TPanneauBanc banc(800, 600, lignes, 4);
  TKBSkinListe* panneau = banc.Panneau;
  TKerbelListe& liste = banc.Liste();
  panneau->Reorganiser();
  panneau->OuvrirRecherche();
  if (!panneau->RechercheVisible()) {
    AState.SkipWithError("search not open");
    return;
  }
  TSearchResults resultats;
  for (int32_t r = 1; r <= lignes; r += 2)
    resultats.Add(TResultInfo{reinterpret_cast<void*>(static_cast<intptr_t>(r)), u"C0 1", -1, mtLow, {}});
  const String texte = u"C0";

  auto notre = [&] {
    const double t =
        bench::Chronometrer([&] { panneau->FiltrerRecherche(*panneau->EditRecherche(), texte, resultats); });
    if (panneau->LignesMasquees().Count() != lignes / 2 + 1) AState.SkipWithError("wrong rows hidden");
    return t;
  };
  auto ancre = [&] {
    return bench::Chronometrer([&] {
      std::vector<bool> masque(lignes + 1, true);
      for (const TResultInfo& r : resultats) masque[static_cast<size_t>(reinterpret_cast<intptr_t>(r.FObject))] = false;
      benchmark::DoNotOptimize(masque);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"masque", ancre}});
  panneau->FermerRecherche(false);
  liste.Terminer();
}
BENCHMARK(BM_RechercheListe)->Name("recherche_liste")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
