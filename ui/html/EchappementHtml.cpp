/*
 * Turns plain text into HTML and back: the encoders escape first and then, where asked, turn line
 * breaks into tags, while the tolerant decoder tries the whole text at once and goes entity by
 * entity only when that raises. The blank-compacting helpers work on plain strings, apart from
 * both. Nothing is kept between calls.
 */
#include "ui/html/EchappementHtml.h"

#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// Every occurrence of AMotif replaced, left to right, in one pass.
String Remplacer(StringView ATexte, StringView AMotif, StringView APar) {
  String resultat;
  resultat.reserve(ATexte.size());
  size_t debut = 0;
  // AMotif must not be empty, or the search would never advance. It resumes after each match, so
  // inserted text is not searched again.
  for (size_t trouve; (trouve = ATexte.find(AMotif, debut)) != StringView::npos; debut = trouve + AMotif.size()) {
    resultat.append(ATexte.substr(debut, trouve - debut));
    resultat.append(APar);
  }
  resultat.append(ATexte.substr(debut));
  return resultat;
}

constexpr bool EstEspaceOuControle(char16_t AC) { return AC <= u' '; }

// A text whose strict decoding failed: each well-formed entity the table knows is decoded, every
// other "&" stays as written, so that 'A & B' keeps its words.
String DecoderEntitesEnPartie(StringView ATexte, const TEntitesSgml& AEntites) {
  String r;
  r.reserve(ATexte.size());
  size_t pos = 0;
  size_t pointVirgule = 0;
  bool pointVirguleCalcule = false;
  for (;;) {
    const size_t esperluette = ATexte.find(u'&', pos);
    if (esperluette == StringView::npos) {
      r.append(ATexte.substr(pos));
      return r;
    }
    r.append(ATexte.substr(pos, esperluette - pos));
    // The semicolon found stays valid until an ampersand passes it, and npos stays npos, so the
    // text is not searched to its end again for each ampersand.
    if (!pointVirguleCalcule || (pointVirgule != StringView::npos && pointVirgule < esperluette)) {
      pointVirgule = ATexte.find(u';', esperluette + 1);
      pointVirguleCalcule = true;
    }
    const size_t suivante = ATexte.find(u'&', esperluette + 1);
    // In "A & B &lt; C" the first ampersand (2) meets another (6) before the semicolon (9): it is
    // copied alone and reading resumes at 3.
    if (pointVirgule == StringView::npos || (suivante != StringView::npos && suivante < pointVirgule)) {
      r += u'&';
      pos = esperluette + 1;
      continue;
    }
    const StringView entite = ATexte.substr(esperluette, pointVirgule - esperluette + 1);
    try {
      r += DecoderEntitesSgml(entite, AEntites, false);
    } catch (const Exception&) {
      r.append(entite);
    }
    pos = pointVirgule + 1;
  }
}

}  // namespace

String EncoderEnHtml(StringView ATexte) { return EchapperCaracteresHtml(ATexte, true); }

String EncoderAttributHtml(StringView ATexte) { return EchapperCaracteresHtml(ATexte, true); }

// Escaping comes first, or the inserted tags would be escaped too. A lone line feed gives no tag.
String EncoderEnHtmlAvecSautsDeLigne(StringView ATexte) { return Remplacer(EncoderEnHtml(ATexte), u"\r\n", u"<br />"); }

String EncoderEnHtmlAvecRetoursLigne(StringView ATexte) {
  String texte = EncoderEnHtml(ATexte);
  // With carriage returns gone, CR LF and LF each give one tag; a lone CR gives none.
  std::erase(texte, u'\r');
  return Remplacer(texte, u"\n", u"<br />");
}

void SupprimerCaracteres(String& ATexte, StringView ACaracteres, bool AGarderSuitesBlancs) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (ACaracteres.find(c) != StringView::npos) continue;
    // Compared with the last character kept, so removing "-" from "a - b" gives "a b". Tabs and
    // line breaks are not merged.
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
  // The empty set removes nothing; this call only merges inner blanks.
  SupprimerCaracteres(resultat, StringView(), false);
  return resultat;
}

String DecoderEntitesTolerant(StringView ATexte, const TEntitesSgml& AEntites) {
  try {
    return DecoderEntitesSgml(ATexte, AEntites, false);
  } catch (const Exception&) {
    return DecoderEntitesEnPartie(ATexte, AEntites);
  }
}

}  // namespace orv
