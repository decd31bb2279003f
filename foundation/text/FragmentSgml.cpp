/*
 * Converts between plain text and markup by repeated whole-text replacement, and strips tags with
 * one regular expression. Escaping, unescaping and decoding share RemplacerTout, so the order of
 * the replacements decides whether an ampersand just produced is read again as the start of an
 * entity. Decoding and the replacement of unencodable characters take their entities from the
 * caller's table.
 */
#include "foundation/text/FragmentSgml.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/text/Chaine.h"
#include "foundation/text/ChainesStd.h"
#include "foundation/text/EntiteSgml.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExpressionReguliere.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Unicode.h"

namespace orv {

namespace {

// Every occurrence, left to right, in one pass.
String RemplacerTout(StringView AT, StringView AAncien, StringView ANouveau) {
  // AAncien must not be empty, because an empty match would never advance. The inserted text is
  // not searched again, so replacing "&" by "&amp;" ends.
  String r;
  r.reserve(AT.size());
  size_t p;
  while ((p = AT.find(AAncien)) != StringView::npos) {
    r += AT.substr(0, p);
    r += ANouveau;
    AT.remove_prefix(p + AAncien.size());
  }
  r += AT;
  return r;
}

std::vector<uint32_t> EnUcs4(StringView AS) {
  std::vector<uint32_t> r;
  r.reserve(AS.size());
  // LireCaractere moves i past the character it reads, so a surrogate pair becomes one element.
  for (size_t i = 0; i < AS.size();) r.push_back(static_cast<uint32_t>(LireCaractere(AS, i)));
  return r;
}

// The tag expression, compiled once for the life of the process.
class TOptimInitRegEx {
public:
  static const TExpressionReguliere& RegEx() {
    static const TExpressionReguliere instance(u"<\\/?\\w[^>]*>");
    return instance;
  }
};

}  // namespace

String EchapperCaracteresHtml(StringView ATexte, bool AGuillemets) {
  String r = RemplacerTout(ATexte, u"&", u"&amp;");
  r = RemplacerTout(r, u"<", u"&lt;");
  r = RemplacerTout(r, u">", u"&gt;");
  if (AGuillemets) r = RemplacerTout(r, u"\"", u"&quot;");
  return r;
}

String DesechapperCaracteresHtml(StringView ATexte, bool AGuillemets) {
  String r(ATexte);
  if (AGuillemets) r = RemplacerTout(r, u"&quot;", u"\"");
  r = RemplacerTout(r, u"&gt;", u">");
  r = RemplacerTout(r, u"&lt;", u"<");
  return RemplacerTout(r, u"&amp;", u"&");
}

String SautsDeLigneEnHtml(StringView ATexte) { return RemplacerTout(ATexte, u"\r\n", u"<br>\r\n"); }

// Escaping comes first; done after the line breaks, it would turn the br tags into visible text.
String TexteEnHtml(StringView ATexte) { return SautsDeLigneEnHtml(EchapperCaracteresHtml(ATexte, false)); }

String DecoderEntitesSgml(StringView ATexte, const TEntitesSgml& AEntites, bool AGarderAscii) {
  std::unique_ptr<std::unordered_map<String, String>> decodees;
  size_t pos = 0;
  size_t debut;
  while ((debut = ATexte.find(u'&', pos)) != StringView::npos) {
    const size_t fin = ATexte.find(u';', debut + 1);
    if (fin == StringView::npos) throw Exception(Format(RS_EntiteNonTerminee_S, {ATexte}));
    const String nom(ATexte.substr(debut + 1, fin - debut - 1));
    // Each decoded name is looked up once. The others are still looked up, so an unknown name
    // raises even when its character would be kept.
    if (!decodees || !decodees->contains(nom)) {
      const Ref<IEntiteSgml> e = AEntites.ChercherEntiteParNom(nom);
      if (!AGarderAscii || e->Caractere() >= 128) {
        if (!decodees) {
          decodees = std::make_unique<std::unordered_map<String, String>>();
          decodees->reserve(10);
        }
        decodees->emplace(nom, e->Texte());
      }
    }
    pos = fin + 1;
  }
  String r(ATexte);
  if (!decodees) return r;
  bool avecEsperluette = false;
  // Entities that give an ampersand wait until the others are done, as the new ampersand could
  // join the text after it into another entity.
  for (const auto& [nom, texte] : *decodees) {
    if (texte == u"&")
      avecEsperluette = true;
    else
      r = RemplacerTout(r, u"&" + nom + u";", texte);
  }
  if (avecEsperluette) {
    // Other spellings such as "#38" first become "&amp;", then a single pass decodes them all.
    // Thus "&#38;amp;" passes through "&amp;amp;" and ends as "&amp;", decoded once only.
    for (const auto& [nom, texte] : *decodees)
      if (texte == u"&" && nom != u"amp") r = RemplacerTout(r, u"&" + nom + u";", u"&amp;");
    r = RemplacerTout(r, u"&amp;", u"&");
  }
  return r;
}

String RemplacerCaracteresNonEncodablesParEntites(StringView ATexte, const TEncoding& AEncodage,
                                                  const TEntitesSgml& AEntites) {
  String t(ATexte);
  // Each round finds the first character changed by the conversion and replaces all its
  // occurrences, until the text converts unchanged. In ASCII, "é" becomes "&#233;" when the table
  // has no name for it.
  for (;;) {
    const String converti = ConvertirParEncodage(t, AEncodage);
    if (converti == t) return t;
    // Comparing code points rather than UTF-16 units makes a surrogate pair one entity instead of
    // two halves.
    const std::vector<uint32_t> a = EnUcs4(t), b = EnUcs4(converti);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // The conversion may drop a character (one that is ignorable) instead of
    // replacing it: when the converted text ends first, a[i] is that character.
    if (i == a.size()) throw Exception(String(RS_DifferenceNonTrouvee));
    const Ref<IEntiteSgml> e = AEntites.ChercherEntiteParCaractere(a[i]);
    t = RemplacerTout(t, e->Texte(), e->FormeNommee());
  }
}

String SupprimerBalises(StringView ATexte, bool ACompacter) {
  String r;
  r.reserve(ATexte.size());
  size_t pos = 0;
  for (const auto& [debut, fin] : TOptimInitRegEx::RegEx().Correspondances(ATexte)) {
    r += ATexte.substr(pos, debut - pos);
    r += u' ';
    pos = fin;
  }
  r += ATexte.substr(std::min(pos, ATexte.size()));
  if (!ACompacter) return r;
  // This is a single pass: two adjacent tags leave two spaces, which become one, but three spaces
  // become two.
  return String(Rogner(RemplacerTout(r, u"  ", u" ")));
}

}  // namespace orv
