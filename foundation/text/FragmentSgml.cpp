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
String RemplacerTout(StringView t, StringView ancien, StringView nouveau) {
  String r;
  r.reserve(t.size());
  size_t p;
  while ((p = t.find(ancien)) != StringView::npos) {
    r += t.substr(0, p);
    r += nouveau;
    t.remove_prefix(p + ancien.size());
  }
  r += t;
  return r;
}

std::vector<uint32_t> EnUcs4(StringView s) {
  std::vector<uint32_t> r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) r.push_back(static_cast<uint32_t>(LireCaractere(s, i)));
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

String EchapperCaracteresHtml(StringView aTexte, bool aGuillemets) {
  String r = RemplacerTout(aTexte, u"&", u"&amp;");
  r = RemplacerTout(r, u"<", u"&lt;");
  r = RemplacerTout(r, u">", u"&gt;");
  if (aGuillemets) r = RemplacerTout(r, u"\"", u"&quot;");
  return r;
}

String DesechapperCaracteresHtml(StringView aTexte, bool aGuillemets) {
  String r(aTexte);
  if (aGuillemets) r = RemplacerTout(r, u"&quot;", u"\"");
  r = RemplacerTout(r, u"&gt;", u">");
  r = RemplacerTout(r, u"&lt;", u"<");
  return RemplacerTout(r, u"&amp;", u"&");
}

String SautsDeLigneEnHtml(StringView aTexte) { return RemplacerTout(aTexte, u"\r\n", u"<br>\r\n"); }

String TexteEnHtml(StringView aTexte) { return SautsDeLigneEnHtml(EchapperCaracteresHtml(aTexte, false)); }

String DecoderEntitesSgml(StringView aTexte, const TEntitesSgml& aEntites, bool aGarderAscii) {
  std::unique_ptr<std::unordered_map<String, String>> decodees;
  size_t pos = 0;
  size_t debut;
  while ((debut = aTexte.find(u'&', pos)) != StringView::npos) {
    const size_t fin = aTexte.find(u';', debut + 1);
    if (fin == StringView::npos) throw Exception(Format(RS_EntiteNonTerminee_S, {aTexte}));
    const String nom(aTexte.substr(debut + 1, fin - debut - 1));
    if (!decodees || !decodees->contains(nom)) {
      const Ref<IEntiteSgml> e = aEntites.ChercherEntiteParNom(nom);
      if (!aGarderAscii || e->Caractere() >= 128) {
        if (!decodees) {
          decodees = std::make_unique<std::unordered_map<String, String>>();
          decodees->reserve(10);
        }
        decodees->emplace(nom, e->Texte());
      }
    }
    pos = fin + 1;
  }
  String r(aTexte);
  if (!decodees) return r;
  bool avecEsperluette = false;
  for (const auto& [nom, texte] : *decodees) {
    if (texte == u"&")
      avecEsperluette = true;
    else
      r = RemplacerTout(r, u"&" + nom + u";", texte);
  }
  if (avecEsperluette) {
    for (const auto& [nom, texte] : *decodees)
      if (texte == u"&" && nom != u"amp") r = RemplacerTout(r, u"&" + nom + u";", u"&amp;");
    r = RemplacerTout(r, u"&amp;", u"&");
  }
  return r;
}

String RemplacerCaracteresNonEncodablesParEntites(StringView aTexte, const TEncoding& aEncodage,
                                                  const TEntitesSgml& aEntites) {
  String t(aTexte);
  for (;;) {
    const String converti = ConvertirParEncodage(t, aEncodage);
    if (converti == t) return t;
    const std::vector<uint32_t> a = EnUcs4(t), b = EnUcs4(converti);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // The conversion may drop a character (one that is ignorable) instead of
    // replacing it: when the converted text ends first, a[i] is that character.
    if (i == a.size()) throw Exception(String(RS_DifferenceNonTrouvee));
    const Ref<IEntiteSgml> e = aEntites.ChercherEntiteParCaractere(a[i]);
    t = RemplacerTout(t, e->Texte(), e->FormeNommee());
  }
}

String SupprimerBalises(StringView aTexte, bool aCompacter) {
  String r;
  r.reserve(aTexte.size());
  size_t pos = 0;
  for (const auto& [debut, fin] : TOptimInitRegEx::RegEx().Correspondances(aTexte)) {
    r += aTexte.substr(pos, debut - pos);
    r += u' ';
    pos = fin;
  }
  r += aTexte.substr(std::min(pos, aTexte.size()));
  if (!aCompacter) return r;
  return String(Rogner(RemplacerTout(r, u"  ", u" ")));
}

}  // namespace orv
