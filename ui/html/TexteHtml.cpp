#include "ui/html/TexteHtml.h"

#include <algorithm>

#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

String MarquerTexteHtml(StringView AHtml, int32_t AValeur) {
  if (AHtml.empty()) return String();
  return String(kMarqueurTexteHtml) + Format(u"%s%d%s", {StringView(u"["), AValeur, StringView(u"]")}) + String(AHtml);
}

bool EstTexteHtml(StringView ATexte) { return ATexte.starts_with(kMarqueurTexteHtml); }

String ExtraireTexteHtml(StringView ATexte, int32_t& AValeur, int32_t ADefaut) {
  AValeur = ADefaut;
  if (!EstTexteHtml(ATexte)) return String(ATexte);
  StringView reste = ATexte.substr(kMarqueurTexteHtml.size());
  if (reste.empty() || reste.front() != u'[') return String(reste);
  const size_t fermeture = reste.find(u']');
  if (fermeture == StringView::npos) return String(ATexte);
  // A value beyond 32 bits is refused by the parser, as any other unreadable one.
  int32_t valeur = 0;
  if (TryStrToInt(reste.substr(1, fermeture - 1), valeur) && valeur != 0) AValeur = valeur;
  return String(reste.substr(fermeture + 1));
}

String ConvertirHtmlEnTexte(StringView AHtml) {
  // The tags are dropped in one pass over the text: the part already handled is never searched
  // again, and the text after a tag is the same as in the text being edited in place.
  constexpr size_t kLongueurComparee = 6;
  constexpr size_t kSuiteMinimale = 7;
  String texte;
  texte.reserve(AHtml.size());
  size_t position = 0;
  while (position < AHtml.size()) {
    const size_t ouvrante = AHtml.find(u'<', position);
    const size_t fermante = ouvrante == StringView::npos ? StringView::npos : AHtml.find(u'>', ouvrante);
    if (fermante == StringView::npos) break;
    texte.append(AHtml.substr(position, ouvrante - position));
    const StringView balise = AHtml.substr(ouvrante + 1, std::min(fermante - ouvrante - 1, kLongueurComparee));
    const bool separatrice = std::any_of(BalisesSeparatrices.begin(), BalisesSeparatrices.end(),
                                         [&](StringView AMot) { return balise.starts_with(AMot); });
    if (separatrice && AHtml.size() - fermante - 1 >= kSuiteMinimale) texte.push_back(u' ');
    position = fermante + 1;
  }
  texte.append(AHtml.substr(std::min(position, AHtml.size())));

  texte = DecoderEntitesSgml(texte, TEntitesHtmlParDefaut::GetEntites(), false);
  std::replace(texte.begin(), texte.end(), u'\u00A0', u' ');
  const auto blanc = [](char16_t AC) { return AC <= u' '; };
  const auto debut = std::find_if_not(texte.begin(), texte.end(), blanc);
  const auto fin = std::find_if_not(texte.rbegin(), std::make_reverse_iterator(debut), blanc).base();
  return String(debut, fin);
}

}  // namespace orv
