/*
 * Finds each word by plain substring search in a normalised copy of the text, then converts every
 * hit to indexes of the original.
 */
#include "lists/grid/SurlignageRecherche.h"

#include "foundation/text/Chaine.h"
#include "foundation/text/TexteParCaractere.h"
#include "platform/rtl/Casse.h"

namespace orv {

std::vector<std::pair<size_t, size_t>> PlagesMotsRecherche(StringView ATexte, const std::vector<String>& AMots) {
  std::vector<std::pair<size_t, size_t>> plages;
  if (ATexte.empty() || AMots.empty()) return plages;
  const TTexteTransforme t = TransformerParCaractere(
      ATexte, [](StringView ACaractere) { return SupprimerAccents(MajusculesLocale(ACaractere)); });
  for (const String& mot : AMots) {
    if (mot.empty()) continue;
    size_t depuis = 0;
    while (depuis < t.N.size()) {
      const size_t p = t.N.find(mot, depuis);
      if (p == String::npos) break;
      const size_t fin = p + mot.size();
      // Searching "SS" in "Maß" hits 2 to 4 of "MASS"; Debut[2] and Fin[3] both come from "ß",
      // giving 2 to 3.
      plages.emplace_back(t.Debut[p], t.Fin[fin - 1]);
      depuis = fin;
    }
  }
  return plages;
}

}  // namespace orv
