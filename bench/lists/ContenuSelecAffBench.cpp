// The generic content's fill that keeps the user's choice by reference, after its display table
// was emptied and filled again: N users-like articles (every tenth chosen, one in fifty unchecked),
// the chosen and unchecked articles found again from the saved references, the listed references
// counted, the rows handed back. The anchor builds the same outputs with std::sort, std::unique and
// std::set_difference over vectors of 32-bit numbers. "ratio_std": ours over the anchor (target 3
// at most); compare the per-article times of 1 000 and 50 000 to see no quadratic step (target:
// the 50 000 time at most 60 times the 1 000 time). Both sides are timed in processor time, so
// that the other processes of a loaded machine do not enter the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

void BM_RemplirParReferences(benchmark::State& AState) {
  const auto nombre = static_cast<uint32_t>(AState.range(0));
  auto forme = std::make_unique<TForm>(nullptr);
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  TTableAffUtilisateursEssai& t = *table;
  for (uint32_t i = 1; i <= nombre; ++i)
    t.Ajouter(i, Format(u"Nom %d", {static_cast<int32_t>(i)}), u"P", 0, false, u"G");
  TContenuSelecAff<TypeAffUtilisateurEssai> contenu(false, std::move(table));
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetColonnes({cColNomEssai}, {100}, {}, {});
  liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck});
  TypeLignesSelec choisies, decochees;
  for (int32_t r = 0; r < static_cast<int32_t>(nombre); r += 10) choisies.push_back(r);
  for (int32_t r = 5; r < static_cast<int32_t>(nombre); r += 50) decochees.push_back(r);
  contenu.TraiterChangementSelection(*liste, true, true, choisies, decochees);
  std::vector<uint32_t> references(nombre), refsChoisies, refsDecochees;
  for (uint32_t i = 0; i < nombre; ++i) references[i] = nombre - i;
  for (const int32_t r : choisies) refsChoisies.push_back(static_cast<uint32_t>(r) + 1);
  for (const int32_t r : decochees) refsDecochees.push_back(static_cast<uint32_t>(r) + 1);

  auto notre = [&] {
    TypeLignesSelec selectionnees, nonCochees;
    int32_t lignes = 0;
    t.Table().FVidee = true;
    const double temps =
        bench::ChronometrerCpu([&] { contenu.Remplir(*liste, selectionnees, nonCochees, lignes, true); });
    if (selectionnees.size() != choisies.size()) AState.SkipWithError("choice not found again");
    return temps;
  };
  auto ancre = [&] {
    std::vector<uint32_t> listees = references, choix = refsChoisies, retires = refsDecochees, reste;
    std::vector<int32_t> rangs;
    const double temps = bench::ChronometrerCpu([&] {
      std::sort(listees.begin(), listees.end());
      listees.erase(std::unique(listees.begin(), listees.end()), listees.end());
      std::sort(choix.begin(), choix.end());
      choix.erase(std::unique(choix.begin(), choix.end()), choix.end());
      std::sort(retires.begin(), retires.end());
      std::set_difference(choix.begin(), choix.end(), retires.begin(), retires.end(), std::back_inserter(reste));
      for (const uint32_t r : reste) rangs.push_back(static_cast<int32_t>(r) - 1);
    });
    benchmark::DoNotOptimize(rangs.data());
    return temps;
  };
  bench::MesurerContreAncres(AState, notre, {{"std", ancre}});
}
BENCHMARK(BM_RemplirParReferences)->Arg(1000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A check list of N users in 12 families, the click on the general box that checks them all: with
// a comparison that lets no two users of one family stay checked together, against the same list
// without one ("ratio_sans"). Each measure starts from every box unchecked (the click before,
// not timed; processor time). Target: the 20 000 time under 1 s.
struct ListeCocheToutBanc {
  ListeCocheToutBanc(uint32_t ANombre, bool AAvecComparaison) {
    auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
    for (uint32_t i = 1; i <= ANombre; ++i)
      table->Ajouter(i, Format(u"Nom %d", {static_cast<int32_t>(i)}), u"P", 0, false,
                     Format(u"G%d", {static_cast<int32_t>(i % 12)}));
    Contenu = std::make_unique<TContenuSelecAff<TypeAffUtilisateurEssai>>(false, std::move(table));
    if (AAvecComparaison)
      Contenu->FMethodeComparaisonContenuLignes =
          [](const TypeAffUtilisateurEssai& AA, const TypeAffUtilisateurEssai& AB) { return AA.Groupes != AB.Groupes; };
    Liste = new TListeSelec(Forme.get());
    Liste->SetParent(Forme.get());
    Liste->SetColonnes({cColNomEssai}, {100}, {}, {});
    Liste->SetContenu(Contenu.get(), TypeOptionsListeSelec{cSelecAvecCheck});
  }
  double CocherTout(benchmark::State& AState, size_t AAttendus) {
    if (Liste->GetEtatCoche(-1) != cEtatDecoche) Liste->ClicCellule(-1, -1, false, false, ++Temps);
    const double temps = bench::ChronometrerCpu([&] { Liste->ClicCellule(-1, -1, false, false, ++Temps); });
    if (Contenu->ReferencesCochees().size() != AAttendus) AState.SkipWithError("wrong users checked");
    return temps;
  }
  std::unique_ptr<TForm> Forme = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TContenuSelecAff<TypeAffUtilisateurEssai>> Contenu;
  TListeSelec* Liste = nullptr;
  uint64_t Temps = 0;
};

void BM_CocherToutAvecIncompatibles(benchmark::State& AState) {
  const auto nombre = static_cast<uint32_t>(AState.range(0));
  ListeCocheToutBanc avec(nombre, true), sans(nombre, false);
  bench::MesurerContreAncres(AState, [&] { return avec.CocherTout(AState, 12); },
                             {{"sans", [&] { return sans.CocherTout(AState, nombre); }}});
}
BENCHMARK(BM_CocherToutAvecIncompatibles)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
