#include "lists/grid/SurlignageRecherche.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"

namespace orv {
namespace {

bool EstMarqueCombinante(char16_t AC) {
  return (AC >= 0x0300 && AC <= 0x036F) || (AC >= 0x1AB0 && AC <= 0x1AFF) || (AC >= 0x1DC0 && AC <= 0x1DFF) ||
         (AC >= 0x20D0 && AC <= 0x20FF) || (AC >= 0xFE20 && AC <= 0xFE2F);
}

// The compared form of the text and, for each of its units, the written
// character (a code point with its combining marks) it comes from.
struct TTexteCompare {
  String N;
  std::vector<size_t> Debut;
  std::vector<size_t> Fin;
};

TTexteCompare Comparable(StringView ATexte) {
  TTexteCompare r;
  const size_t n = ATexte.size();
  for (size_t i = 0; i < n;) {
    size_t fin = i + 1;
    if (fin < n && ATexte[i] >= 0xD800 && ATexte[i] <= 0xDBFF && ATexte[fin] >= 0xDC00 && ATexte[fin] <= 0xDFFF) ++fin;
    while (fin < n && EstMarqueCombinante(ATexte[fin])) ++fin;
    const String morceau = SupprimerAccents(MajusculesLocale(ATexte.substr(i, fin - i)));
    for (char16_t c : morceau) {
      r.N.push_back(c);
      r.Debut.push_back(i);
      r.Fin.push_back(fin);
    }
    i = fin;
  }
  return r;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> PlagesMotsRecherche(StringView ATexte, const std::vector<String>& AMots) {
  std::vector<std::pair<size_t, size_t>> plages;
  if (ATexte.empty() || AMots.empty()) return plages;
  const TTexteCompare t = Comparable(ATexte);
  for (const String& mot : AMots) {
    if (mot.empty()) continue;
    size_t depuis = 0;
    while (depuis < t.N.size()) {
      const size_t p = t.N.find(mot, depuis);
      if (p == String::npos) break;
      const size_t fin = p + mot.size();
      plages.emplace_back(t.Debut[p], t.Fin[fin - 1]);
      depuis = fin;
    }
  }
  return plages;
}

}  // namespace orv
