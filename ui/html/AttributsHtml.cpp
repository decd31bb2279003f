/*
 * Scans a tag's text from left to right with one index and hands each recognised attribute to the
 * node through SetAttribute. ParseTagAttributes reads a name, turns it into a position in
 * AttributsHtml and looks at the character after it; for a quoted value it passes the index to
 * ParseAttributeValue, which answers where to go on, or npos to stop. Attributes applied before an
 * unreadable point stay on the node.
 */
#include "ui/html/AttributsHtml.h"

#include <algorithm>
#include <array>

#include "platform/rtl/Casse.h"
#include "ui/html/LongueursHtml.h"
#include "ui/html/NoeudHtml.h"

namespace orv {
namespace {

constexpr bool EstBlancAttribut(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n'; }
// Where a value's reading stops without applying it.
constexpr bool FinDeValeur(char16_t AC) { return AC == u'\0' || AC == u'>'; }

constexpr int32_t kStyle = PositionMot(AttributsHtml, u"style");
// Attributes accepted by their name alone. When one of them is written with a value, it takes the
// ordinary value path instead.
constexpr std::array<int32_t, 8> kDrapeaux = {
    PositionMot(AttributsHtml, u"checked"),   PositionMot(AttributsHtml, u"disabled"),
    PositionMot(AttributsHtml, u"readonly"),  PositionMot(AttributsHtml, u"hidden"),
    PositionMot(AttributsHtml, u"piktdtrfr"), PositionMot(AttributsHtml, u"piktblcds"),
    PositionMot(AttributsHtml, u"ffpiktdtr"), PositionMot(AttributsHtml, u"overrideftsize")};

int32_t PositionAttribut(StringView ANom) {
  const auto trouve = std::find(AttributsHtml.begin(), AttributsHtml.end(), ANom);
  return trouve == AttributsHtml.end() ? -1 : static_cast<int32_t>(trouve - AttributsHtml.begin());
}

size_t SauterBlancsAttribut(StringView ATexte, size_t AI) {
  while (AI < ATexte.size() && EstBlancAttribut(ATexte[AI])) ++AI;
  return AI;
}

}  // namespace

size_t ParseAttributeValue(THtmlContent& ANode, int32_t AAttribute, StringView ATexte, size_t ADebut) {
  size_t i = ADebut;
  if (AAttribute != kStyle) {
    while (i < ATexte.size() && ATexte[i] != u'"' && !FinDeValeur(ATexte[i])) ++i;
    if (i >= ATexte.size() || ATexte[i] != u'"') return StringView::npos;
    // Blanks before the value are dropped and those before the closing quote are kept: two blanks,
    // "a" and a blank give "a" and a blank.
    const size_t debutValeur = std::min(SauterBlancsAttribut(ATexte, ADebut), i);
    if (AAttribute >= 0) ANode.SetAttribute(u"", AAttribute, ATexte.substr(debutValeur, i - debutValeur));
    return i + 1;
  }
  // One turn for each declaration. The text color: red; width:5 before the closing quote gives
  // "color" with "red", then "width" with "5". Each is handed over as soon as its end is found, so
  // a later npos does not take back the earlier ones.
  for (;;) {
    i = SauterBlancsAttribut(ATexte, i);
    const size_t debutNom = i;
    while (i < ATexte.size() && ATexte[i] != u':' && ATexte[i] != u'"' && !FinDeValeur(ATexte[i])) ++i;
    if (i >= ATexte.size() || FinDeValeur(ATexte[i])) return StringView::npos;
    if (ATexte[i] == u'"') {
      // A last piece without ":" goes without a property, which no node takes.
      ANode.SetAttribute(u"", kStyle, ATexte.substr(debutNom, i - debutNom));
      return i + 1;
    }
    const String nom(RognerBlancsHtml(MinusculesInvariant(ATexte.substr(debutNom, i - debutNom))));
    i = SauterBlancsAttribut(ATexte, i + 1);
    const size_t debutValeur = i;
    // Blanks before ";" belong to the value.
    while (i < ATexte.size() && ATexte[i] != u';' && ATexte[i] != u'"' && !FinDeValeur(ATexte[i])) ++i;
    if (i >= ATexte.size() || FinDeValeur(ATexte[i])) return StringView::npos;
    ANode.SetAttribute(nom, kStyle, ATexte.substr(debutValeur, i - debutValeur));
    if (ATexte[i] == u'"') return i + 1;
    ++i;
  }
}

void ParseTagAttributes(THtmlContent& ANode, StringView ATexte) {
  size_t i = 0;
  while (i < ATexte.size()) {
    i = SauterBlancsAttribut(ATexte, i);
    if (i >= ATexte.size()) break;
    const size_t debutNom = i;
    while (i < ATexte.size() && !EstBlancAttribut(ATexte[i]) && ATexte[i] != u'/' && ATexte[i] != u'=' &&
           ATexte[i] != u'>')
      ++i;
    const int32_t attribut =
        i > debutNom ? PositionAttribut(MinusculesInvariant(ATexte.substr(debutNom, i - debutNom))) : -1;
    // The end of the text counts as the closing ">", so a flag that is the last word is still
    // taken.
    const char16_t suivant = i < ATexte.size() ? ATexte[i] : u'>';
    if (suivant == u'=') {
      if (i + 1 >= ATexte.size() || ATexte[i + 1] != u'"') return;
      i += 2;
      if (i < ATexte.size() && ATexte[i] == u'"') {
        ++i;  // An empty value is ignored.
        continue;
      }
      i = ParseAttributeValue(ANode, attribut, ATexte, i);
      if (i == StringView::npos) return;
      continue;
    }
    // A "/" ends a flag only as part of "/>": checked/> sets the flag, while checked/x does not.
    const bool drapeau = suivant == u'>' || EstBlancAttribut(suivant) ||
                         (suivant == u'/' && i + 1 < ATexte.size() && ATexte[i + 1] == u'>');
    if (drapeau && std::find(kDrapeaux.begin(), kDrapeaux.end(), attribut) != kDrapeaux.end())
      ANode.SetAttribute(u"", attribut, u"");
    // The tag ends at its ">"; else on past the name and the character that ended it.
    if (i >= ATexte.size() || ATexte[i] == u'>') return;
    // This step also keeps the loop moving when no name was read, as on a lone "/", where the
    // index would otherwise stay in place.
    ++i;
  }
}

}  // namespace orv
