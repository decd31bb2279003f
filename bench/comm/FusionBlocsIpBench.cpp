// The union of two sorted lists of 10,000 blocks (half IPv4, half IPv6, drawn so that the lists
// often overlap and touch) against the anchor: std::sort of the 20,000 blocks as 16-byte keys and a
// linear merge of the sorted ranges.
#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "comm/channels/AdressesIp.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kBlocsParFamille = 5'000;

// Distinct aligned slots of 16 addresses in a space four times larger than the list.
std::vector<TypeBlocIp> Liste(std::mt19937& AAlea) {
  std::vector<TypeBlocIp> liste;
  for (const size_t longueur : {size_t{4}, size_t{16}}) {
    std::set<uint32_t> cases;
    while (cases.size() < kBlocsParFamille) cases.insert(AAlea() % (4 * kBlocsParFamille));
    for (const uint32_t c : cases) {
      TBytes adresse(longueur, 0);
      adresse[0] = 10;
      const uint32_t valeur = c * 16;
      for (size_t i = 0; i < 3; ++i) adresse[longueur - 1 - i] = static_cast<uint8_t>(valeur >> (8 * i));
      liste.push_back(TypeBlocIp::Create(adresse, static_cast<int32_t>(8 * longueur) - 4));
    }
  }
  return liste;
}

// An IPv4 address at the end of its key, after zeros: IPv4 sorts before the IPv6 addresses drawn.
using Cle = std::array<uint8_t, 16>;

Cle CleDe(const TBytes& AAdresse) {
  Cle cle{};
  std::copy(AAdresse.begin(), AAdresse.end(), cle.end() - static_cast<std::ptrdiff_t>(AAdresse.size()));
  return cle;
}

void BM_FusionnerBlocsIp(benchmark::State& AState) {
  std::mt19937 alea(23);
  const std::vector<TypeBlocIp> liste1 = Liste(alea);
  const std::vector<TypeBlocIp> liste2 = Liste(alea);
  std::vector<std::pair<Cle, Cle>> cles;
  for (const auto* liste : {&liste1, &liste2})
    for (const TypeBlocIp& b : *liste) cles.emplace_back(CleDe(b.Plage.Debut), CleDe(b.Plage.Fin));
  std::shuffle(cles.begin(), cles.end(), alea);

  size_t blocs = 0;
  auto notre = [&] {
    return Chronometrer([&] {
      const auto resultat = FusionnerBlocsIp(liste1, liste2);
      blocs = resultat.size();
      benchmark::DoNotOptimize(resultat.data());
    });
  };
  auto ancre = [&] {
    auto v = cles;
    return Chronometrer([&] {
      std::sort(v.begin(), v.end());
      std::vector<std::pair<Cle, Cle>> fusion;
      fusion.reserve(v.size());
      for (const auto& plage : v) {
        if (!fusion.empty() && plage.first <= fusion.back().second)
          fusion.back().second = std::max(fusion.back().second, plage.second);
        else
          fusion.push_back(plage);
      }
      benchmark::DoNotOptimize(fusion.data());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"tri_fusion", ancre}});
  AState.counters["blocs"] = static_cast<double>(blocs);
}
BENCHMARK(BM_FusionnerBlocsIp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(20));

}  // namespace
}  // namespace orv
