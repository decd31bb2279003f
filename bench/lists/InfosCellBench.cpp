// The cell record's texts and the type-ahead matcher against the library
// calls they stand on, side by side in each iteration:
// - "texte_parseur": the search form of 100 000 text cells (about 20
//   characters, mixed accents) made afresh, against ICU's own steps on the
//   same texts (French lower case, NFD, marks U+0300 to U+036F dropped, NFC):
//   "ratio_icu" at most 1.3;
// - "texte_parseur_garde": the same once made (the kept text), against a copy
//   of each string: "ratio_copie" at most 2;
// - "texte_nombre": 100 000 number cells with thousands grouping, against
//   ICU's decimal formatter with grouping and two decimals: "ratio_icu" at
//   most 2;
// - "parseur_liste": one keystroke in a sorted column of 100 000 text cells,
//   the typed text found nowhere (both passes), against a prefix scan over
//   the same strings already folded: "ratio_scan" at most 1.5, and under
//   10 ms.
#include <benchmark/benchmark.h>
#include <unicode/normalizer2.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "lists/cells/ParseurListe.h"

namespace orv {
namespace {

constexpr int kCellules = 100000;

// Texts of about 20 characters, half of them with accents.
std::vector<String> Textes(int ANombre) {
  const char16_t* mots[] = {u"Élève",  u"Noël",    u"garçon", u"forêt", u"Hélène",  u"classe",  u"Zoé",
                            u"Durand", u"théâtre", u"Martin", u"août",  u"Béziers", u"Lefèvre", u"Dupont"};
  std::vector<String> textes;
  textes.reserve(static_cast<size_t>(ANombre));
  for (int i = 0; i < ANombre; ++i) {
    String t = mots[i % 14];
    t += u' ';
    t += mots[(i / 14) % 14];
    t += u' ';
    t += String(u"n°") + String(std::u16string_view(u"0123456789").substr(0, 1 + i % 9));
    textes.push_back(std::move(t));
  }
  return textes;
}

// ICU's own steps of the search form.
String FormeIcu(const String& ATexte, const icu::Normalizer2& ANfd, const icu::Normalizer2& ANfc) {
  UErrorCode err = U_ZERO_ERROR;
  icu::UnicodeString u(false, reinterpret_cast<const UChar*>(ATexte.data()), static_cast<int32_t>(ATexte.size()));
  u.toLower(icu::Locale::getFrench());
  icu::UnicodeString d = ANfd.normalize(u, err);
  icu::UnicodeString sans;
  for (int32_t i = 0; i < d.length(); ++i)
    if (d[i] < 0x0300 || d[i] > 0x036F) sans.append(d[i]);
  icu::UnicodeString c = ANfc.normalize(sans, err);
  return String(reinterpret_cast<const char16_t*>(c.getBuffer()), static_cast<size_t>(c.length()));
}

void BM_TexteParseur(benchmark::State& AState) {
  const std::vector<String> textes = Textes(bench::TailleBanc(kCellules));
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2& nfd = *icu::Normalizer2::getNFDInstance(err);
  const icu::Normalizer2& nfc = *icu::Normalizer2::getNFCInstance(err);
  std::vector<TypeInfosCell> cellules(textes.size());
  for (size_t i = 0; i < textes.size(); ++i) cellules[i].CreateStd(textes[i]);
  if (cellules[0].ToString(iceParseur) != FormeIcu(textes[0], nfd, nfc)) AState.SkipWithError("forms differ");
  auto notre = [&] {
    for (size_t i = 0; i < textes.size(); ++i) cellules[i].CreateStd(textes[i]);
    return bench::Chronometrer([&] {
      for (const TypeInfosCell& c : cellules) benchmark::DoNotOptimize(c.ToString(iceParseur).size());
    });
  };
  auto icu = [&] {
    return bench::Chronometrer([&] {
      for (const String& t : textes) benchmark::DoNotOptimize(FormeIcu(t, nfd, nfc));
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"icu", icu}});
}
BENCHMARK(BM_TexteParseur)->Name("texte_parseur")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TexteParseurGarde(benchmark::State& AState) {
  const std::vector<String> textes = Textes(bench::TailleBanc(kCellules));
  std::vector<TypeInfosCell> cellules(textes.size());
  for (size_t i = 0; i < textes.size(); ++i) cellules[i].CreateStd(textes[i]).PreparerChaineParseur();
  auto notre = [&] {
    return bench::Chronometrer([&] {
      for (const TypeInfosCell& c : cellules) {
        String copie = c.ToString(iceParseur);
        benchmark::DoNotOptimize(copie);
      }
    });
  };
  auto copie = [&] {
    return bench::Chronometrer([&] {
      for (const String& t : textes) {
        String c = t;
        benchmark::DoNotOptimize(c);
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"copie", copie}});
}
BENCHMARK(BM_TexteParseurGarde)->Name("texte_parseur_garde")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TexteNombre(benchmark::State& AState) {
  const int nombre = bench::TailleBanc(kCellules);
  std::vector<TypeInfosCell> cellules(static_cast<size_t>(nombre));
  const icu::number::LocalizedNumberFormatter icu = icu::number::NumberFormatter::with()
                                                        .grouping(UNUM_GROUPING_ON_ALIGNED)
                                                        .precision(icu::number::Precision::fixedFraction(2))
                                                        .locale(icu::Locale::getFrench());
  auto valeur = [](int AI) { return AI * 1234.567 - 5e6; };
  auto notre = [&] {
    for (int i = 0; i < nombre; ++i) cellules[static_cast<size_t>(i)].CreateNombre(valeur(i), 2, azDefaut, true);
    return bench::Chronometrer([&] {
      for (const TypeInfosCell& c : cellules) benchmark::DoNotOptimize(c.ToString().size());
    });
  };
  auto ancre = [&] {
    return bench::Chronometrer([&] {
      for (int i = 0; i < nombre; ++i) {
        UErrorCode err = U_ZERO_ERROR;
        icu::UnicodeString s = icu.formatDouble(valeur(i), err).toString(err);
        benchmark::DoNotOptimize(s.length());
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"icu", ancre}});
}
BENCHMARK(BM_TexteNombre)->Name("texte_nombre")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParseurListe(benchmark::State& AState) {
  std::vector<String> textes = Textes(bench::TailleBanc(kCellules));
  std::sort(textes.begin(), textes.end());
  std::vector<TypeInfosCell> cellules(textes.size());
  std::vector<String> formes;
  for (size_t i = 0; i < textes.size(); ++i) {
    cellules[i].CreateStd(textes[i]).PreparerChaineParseur();
    cellules[i].FCellPos = TListCoord{0, static_cast<int32_t>(i + 1)};
    formes.push_back(cellules[i].ToString(iceParseur));
  }
  const String tape = u"zzq";
  auto notre = [&] {
    TMatchParse r;
    const double t = bench::Chronometrer([&] { r = TParseurListeKerbel::ParserListe(tape, cellules, dwTexte); });
    if (r.Methode != apOrd) AState.SkipWithError("unexpected match");
    return t;
  };
  auto scan = [&] {
    return bench::Chronometrer([&] {
      int32_t trouve = -1;
      for (size_t i = 0; i < formes.size(); ++i)
        if (formes[i].starts_with(tape)) {
          trouve = static_cast<int32_t>(i);
          break;
        }
      benchmark::DoNotOptimize(trouve);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"scan", scan}});
}
BENCHMARK(BM_ParseurListe)->Name("parseur_liste")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
