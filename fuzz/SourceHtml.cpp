// An HTML text as arbitrary UTF-16 through the developer tools' source editor rules: whatever the
// characters, the pretty print never crashes and indents by whole levels, each line's colours stay
// within the line, and the word, suggestion and insertion rules keep to the line they are given.
#include <cstddef>
#include <cstdint>

#include "debug/html/SourceHtml.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte += static_cast<char16_t>(AOctets[i] | (AOctets[i + 1] << 8));
  for (const String& ligne : ReformaterSourceHtml(texte)) {
    const size_t retrait = IndentationLigne(ligne).size();
    ORV_FUZZ_VERIFIER(retrait % 2 == 0 && retrait < ligne.size());
    for (const TFormatCaracteres& f : ColorationLigneHtml(ligne))
      ORV_FUZZ_VERIFIER(f.Debut >= 0 && f.Longueur >= 0 && f.Debut + f.Longueur <= static_cast<int>(ligne.size()));
  }
  const int colonne = ATaille > 0 ? AOctets[0] % (static_cast<int>(texte.size()) + 2) : 0;
  int debut = 0;
  int fin = 0;
  if (MotSousCurseurHtml(texte, colonne, debut, fin)) {
    ORV_FUZZ_VERIFIER(0 <= debut && debut < fin && fin <= static_cast<int>(texte.size()));
    const String mot = texte.substr(static_cast<size_t>(debut), static_cast<size_t>(fin - debut));
    for (const String& s : SuggestionsHtml(mot)) ORV_FUZZ_VERIFIER(s.compare(0, mot.size(), mot) == 0);
    int caret = -1;
    const String ligne = InsererSuggestionHtml(texte, debut, fin, u"span", caret);
    ORV_FUZZ_VERIFIER(caret == debut + 4 && ligne.compare(static_cast<size_t>(debut), 4, u"span") == 0);
  }
  ORV_FUZZ_VERIFIER(EspacesAEffacerHtml(texte, colonne, texte) <= colonne);
  return 0;
}
