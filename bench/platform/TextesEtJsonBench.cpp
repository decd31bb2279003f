// Texts on the wire and JSON members:
// - 1 000 000 short ASCII texts converted to UTF-8 and back by the run-time
//   (its fast path for plain ASCII) against the ICU conversions it calls
//   for other texts;
// - 10 000 look-ups by name in a JSON object of 1 000 members, which keeps
//   its members in order (TJSONValue), against the library's object kept as
//   a tree map (nlohmann::json), the form used before.
// "ratio_<anchor>" is our processor time over the anchor's.
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/String.h"

namespace orv {
namespace {

const std::vector<String>& TextesAscii() {
  static const std::vector<String> textes = [] {
    std::vector<String> t;
    for (int i = 0; i < 1024; ++i) {
      String s(8 + i % 24, u'a');
      for (size_t j = 0; j < s.size(); ++j) s[j] = static_cast<char16_t>(u'A' + (i * 7 + j * 3) % 58);
      t.push_back(std::move(s));
    }
    return t;
  }();
  return textes;
}

const int kTextes = bench::TailleBanc<int>(1'000'000);

int64_t ConversionsNous() {
  const auto& textes = TextesAscii();
  int64_t somme = 0;
  for (int i = 0; i < kTextes; ++i) somme += static_cast<int64_t>(UTF8ToString(UTF8Encode(textes[i & 1023])).size());
  return somme;
}

int64_t ConversionsIcu() {
  const auto& textes = TextesAscii();
  int64_t somme = 0;
  for (int i = 0; i < kTextes; ++i) {
    const String& s = textes[i & 1023];
    std::string utf8(s.size() * 3, '\0');
    int32_t n = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &n, reinterpret_cast<const UChar*>(s.data()),
                       static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &err);
    utf8.resize(static_cast<size_t>(n));
    String retour(utf8.size(), u'\0');
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(retour.data()), static_cast<int32_t>(retour.size()), &n,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &err);
    retour.resize(static_cast<size_t>(n));
    somme += static_cast<int64_t>(retour.size());
  }
  return somme;
}

// Target: ratio 1 or less.
void BM_Utf8_1M_TextesAscii(benchmark::State& AState) {
  if (ConversionsNous() != ConversionsIcu()) {
    AState.SkipWithError("contenus différents");
    return;
  }
  bench::MesurerContreAncres(
      AState, [] { return bench::ChronometrerCpu([] { benchmark::DoNotOptimize(ConversionsNous()); }); },
      {{"icu", [] { return bench::ChronometrerCpu([] { benchmark::DoNotOptimize(ConversionsIcu()); }); }}});
}
BENCHMARK(BM_Utf8_1M_TextesAscii)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kMembres = 1'000;
constexpr int kRecherches = 10'000;

std::string NomMembre(int AI) { return "membre_" + std::to_string(AI * 7919 % 100'003); }

template <class Json>
int64_t Rechercher(const Json& AObjet, const std::vector<std::string>& ANoms) {
  int64_t somme = 0;
  for (int i = 0; i < kRecherches; ++i) {
    const auto it = AObjet.find(ANoms[static_cast<size_t>(i) % ANoms.size()]);
    if (it != AObjet.end()) somme += it->template get<int64_t>();
  }
  return somme;
}

// Target: ratio 1 or less.
void BM_Json_10000_Recherches_1000_Membres(benchmark::State& AState) {
  TJSONValue nous = TJSONValue::object();
  nlohmann::json ancre = nlohmann::json::object();
  std::vector<std::string> noms;
  for (int i = 0; i < kMembres; ++i) {
    noms.push_back(NomMembre(i));
    nous[noms.back()] = i;
    ancre[noms.back()] = i;
  }
  noms.push_back("absent");  // one look-up in a thousand misses
  if (Rechercher(nous, noms) != Rechercher(ancre, noms)) {
    AState.SkipWithError("contenus différents");
    return;
  }
  bench::MesurerContreAncres(
      AState, [&] { return bench::Chronometrer([&] { benchmark::DoNotOptimize(Rechercher(nous, noms)); }); },
      {{"arbre", [&] { return bench::Chronometrer([&] { benchmark::DoNotOptimize(Rechercher(ancre, noms)); }); }}});
}
BENCHMARK(BM_Json_10000_Recherches_1000_Membres)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
