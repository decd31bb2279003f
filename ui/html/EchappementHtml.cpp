#include "ui/html/EchappementHtml.h"

#include "foundation/text/FragmentSgml.h"

namespace orv {
namespace {

// Every occurrence of AMotif replaced, left to right, in one pass.
String Remplacer(StringView ATexte, StringView AMotif, StringView APar) {
  String resultat;
  resultat.reserve(ATexte.size());
  size_t debut = 0;
  for (size_t trouve; (trouve = ATexte.find(AMotif, debut)) != StringView::npos; debut = trouve + AMotif.size()) {
    resultat.append(ATexte.substr(debut, trouve - debut));
    resultat.append(APar);
  }
  resultat.append(ATexte.substr(debut));
  return resultat;
}

constexpr bool EstEspaceOuControle(char16_t AC) { return AC <= u' '; }

}  // namespace

String EncoderEnHtml(StringView ATexte) { return EchapperCaracteresHtml(ATexte, true); }

String EncoderAttributHtml(StringView ATexte) { return EchapperCaracteresHtml(ATexte, true); }

String EncoderEnHtmlAvecSautsDeLigne(StringView ATexte) { return Remplacer(EncoderEnHtml(ATexte), u"\r\n", u"<br />"); }

String EncoderEnHtmlAvecRetoursLigne(StringView ATexte) {
  String texte = EncoderEnHtml(ATexte);
  std::erase(texte, u'\r');
  return Remplacer(texte, u"\n", u"<br />");
}

void SupprimerCaracteres(String& ATexte, StringView ACaracteres, bool AGarderSuitesBlancs) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (ACaracteres.find(c) != StringView::npos) continue;
    if (!AGarderSuitesBlancs && c == u' ' && !resultat.empty() && resultat.back() == u' ') continue;
    resultat.push_back(c);
  }
  ATexte = std::move(resultat);
}

void SupprimerCaracteres(String& ATexte, std::initializer_list<char16_t> ACaracteres, bool AGarderSuitesBlancs) {
  SupprimerCaracteres(ATexte, StringView(ACaracteres.begin(), ACaracteres.size()), AGarderSuitesBlancs);
}

String CompacterBlancs(StringView ATexte) {
  size_t debut = 0;
  size_t fin = ATexte.size();
  while (debut < fin && EstEspaceOuControle(ATexte[debut])) ++debut;
  while (fin > debut && EstEspaceOuControle(ATexte[fin - 1])) --fin;
  String resultat(ATexte.substr(debut, fin - debut));
  SupprimerCaracteres(resultat, StringView(), false);
  return resultat;
}

}  // namespace orv
