// The text utilities against ICU used directly:
// - search normalisation of 1 MB of French text against unorm2_normalize
//   (NFD) followed by u_strToLower on the same text;
// - sorting 100 000 French names through the locale comparison (the ICU hook
//   installed) against std::sort calling ucol_strcoll on a collator of the
//   same locale and strength.
// Each iteration runs both; "ratio" is our processor time over the anchor's.
// Target of the sort: ratio 1.1 or less.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/GestionIcu.h"
#include "foundation/text/TypesUtiles.h"

namespace orv {
namespace {

// Processor time: single-threaded work, measured apart from the load of the
// other processes of the machine.
using bench::ChronometrerCpu;

String TexteFrancais() {
  const String paragraphe =
      u"Les élèves de la classe de première ont rendu leurs copies à l'heure ; le professeur "
      u"d'histoire-géographie, très satisfait, a noté l'œuvre commune. Où sont passés les cahiers "
      u"de Noël ? Ça dépend : l'emploi du temps a été modifié après la réunion du Conseil. ";
  // Whole paragraphs are appended until the length is reached, then the excess is cut, which gives
  // exactly 1,000,000 UTF-16 units. The cut may split a word but not a character, as the paragraph
  // has no surrogate pairs.
  String t;
  while (t.size() < 1'000'000) t += paragraphe;
  t.resize(1'000'000);
  return t;
}

String Ancre(const String& AT) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&err);
  // Decomposition lengthens the text: é becomes e plus a combining accent, two units for one.
  // Three units per input unit leave ample room for this French text.
  String d(AT.size() * 3, u'\0');
  const int32_t ld = unorm2_normalize(nfd, reinterpret_cast<const UChar*>(AT.data()), static_cast<int32_t>(AT.size()),
                                      reinterpret_cast<UChar*>(d.data()), static_cast<int32_t>(d.size()), &err);
  // Lowercasing works on the ld units actually produced, not on the whole buffer d. The 16 spare
  // units leave a margin, and the result is then cut to the length ICU returns.
  String r(static_cast<size_t>(ld) + 16, u'\0');
  const int32_t lr = u_strToLower(reinterpret_cast<UChar*>(r.data()), static_cast<int32_t>(r.size()),
                                  reinterpret_cast<const UChar*>(d.data()), ld, "", &err);
  r.resize(static_cast<size_t>(lr));
  return r;
}

void BM_NormaliserPourRecherche(benchmark::State& AState) {
  const String texte = TexteFrancais();
  const TCompareOptions options{coIgnoreCase, coIgnoreNonSpace};
  double nous = 0, ancre = 0;
  for (auto _ : AState) {
    const double a = ChronometrerCpu([&] { benchmark::DoNotOptimize(Ancre(texte)); });
    const double n = ChronometrerCpu([&] { benchmark::DoNotOptimize(NormaliserPourRecherche(texte, options, true)); });
    // Only our time is reported as the iteration's time; the anchor's appears solely through the
    // counters below.
    AState.SetIterationTime(n);
    nous += n;
    ancre += a;
  }
  // The summed seconds become milliseconds, and kAvgIterations divides them by the iteration
  // count. The ratio needs no such division, being one total over another.
  AState.counters["ancre_ms"] = benchmark::Counter(ancre * 1e3, benchmark::Counter::kAvgIterations);
  AState.counters["ratio"] = ancre > 0 ? nous / ancre : 0;
}
BENCHMARK(BM_NormaliserPourRecherche)->UseManualTime()->Unit(benchmark::kMillisecond);

// The names come from a fixed seed, so every run sorts the same list. With 12 surnames, 14 first
// names and 26 letters there are at most 4,368 distinct values, so the 100,000 entries hold many
// duplicates.
std::vector<String> NomsFrancais() {
  const char16_t* prenoms[] = {u"Émile", u"Zoé",   u"Anaïs", u"Chloé",  u"Léa",    u"Noël",   u"Inès",
                               u"Jérôme", u"Hélène", u"Loïc", u"Maëlle", u"Agnès", u"François", u"Côme"};
  const char16_t* noms[] = {u"Lefèvre", u"Dupré",  u"Bénard", u"Œillet",   u"Garçon", u"Müller",
                            u"Després", u"Thébault", u"Ébrard", u"Lévêque", u"Moreau", u"Castañeda"};
  std::vector<String> r;
  r.reserve(100'000);
  uint32_t graine = 12345;
  while (r.size() < 100'000) {
    // The unsigned product wraps modulo 2^32. The first step gives 3554416254; its shifted values
    // 13884438, 54236 and 211 select surname 6, first name 0 and letter 3, hence "Després Émile
    // d".
    graine = graine * 1103515245 + 12345;
    const String n = String(noms[(graine >> 8) % std::size(noms)]) + u" " +
                     prenoms[(graine >> 16) % std::size(prenoms)] + u" " +
                     String(1, static_cast<char16_t>(u'a' + (graine >> 24) % 26));
    r.push_back(n);
  }
  return r;
}

void BM_TriNomsFrancais(benchmark::State& AState) {
  UErrorCode err = U_ZERO_ERROR;
  uloc_setDefault("fr_FR", &err);
  const Ref<IGestionIcu> gestion = Creer<TGestionIcu>(true, true);
  UCollator* collationneur = ucol_open("fr_FR", &err);
  // At identical strength, strings still tied on the other levels are separated by their code
  // points. Equal results are then left to the duplicates, so an unstable std::sort cannot make
  // the two lists differ.
  ucol_setAttribute(collationneur, UCOL_STRENGTH, UCOL_IDENTICAL, &err);
  const std::vector<String> noms = NomsFrancais();
  double nous = 0, ancre = 0;
  bool ancreDAbord = true;
  for (auto _ : AState) {
    // Both sides sort their own copy of the same unsorted list, made before either clock starts.
    std::vector<String> a = noms, b = noms;
    auto trierAncre = [&] {
      std::sort(a.begin(), a.end(), [&](const String& AX, const String& AY) {
        return ucol_strcoll(collationneur, reinterpret_cast<const UChar*>(AX.data()), static_cast<int32_t>(AX.size()),
                            reinterpret_cast<const UChar*>(AY.data()), static_cast<int32_t>(AY.size())) == UCOL_LESS;
      });
    };
    auto trierNous = [&] {
      std::sort(b.begin(), b.end(), [](const String& AX, const String& AY) {
        int32_t r;
        // The order is taken from the output argument r; the comma discards whatever the call
        // itself returns.
        return ComparerTextes(AX, AY, r), r < 0;
      });
    };
    // Alternating which runs first keeps cache and allocator effects even.
    double ta, tn;
    if (ancreDAbord) {
      ta = ChronometrerCpu(trierAncre);
      tn = ChronometrerCpu(trierNous);
    } else {
      tn = ChronometrerCpu(trierNous);
      ta = ChronometrerCpu(trierAncre);
    }
    ancreDAbord = !ancreDAbord;
    // A ratio means something only if both comparisons order the names alike, so the two sorted
    // lists are compared element by element, outside the timings.
    if (a != b) AState.SkipWithError("ordres différents");
    AState.SetIterationTime(tn);
    nous += tn;
    ancre += ta;
  }
  ucol_close(collationneur);
  AState.counters["ancre_ms"] = benchmark::Counter(ancre * 1e3, benchmark::Counter::kAvgIterations);
  AState.counters["ratio"] = ancre > 0 ? nous / ancre : 0;
}
BENCHMARK(BM_TriNomsFrancais)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
