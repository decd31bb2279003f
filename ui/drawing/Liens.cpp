#include "ui/drawing/Liens.h"

#include "foundation/properties/CommandeShell.h"

namespace orv {

namespace {

bool EstLettre(char16_t AC) { return (AC >= u'a' && AC <= u'z') || (AC >= u'A' && AC <= u'Z'); }

// The scheme of an address, lower-cased: a letter, then letters, digits,
// "+", "-" or ".", up to the first ":". Empty when the text has none.
String Schema(StringView ATexte) {
  if (ATexte.empty() || !EstLettre(ATexte[0])) return {};
  String schema;
  for (char16_t c : ATexte) {
    if (c == u':') return schema;
    if (!EstLettre(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return {};
    schema += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  return {};
}

}  // namespace

void OuvrirLien(StringView ATexte) {
  const StringView texte = Trim(ATexte);
  if (texte.empty()) return;
  if (texte[0] == u'-') return;
  if (ExecuterCommandeShell(ATexte)) return;
  String adresse(u"http://");
  adresse += ATexte;
  ExecuterCommandeShell(adresse);
}

String AdresseLienOuvrable(StringView ATexte) {
  const StringView texte = Trim(ATexte);
  if (texte.empty()) return {};
  const String schema = Schema(texte);
  if (schema.empty()) {
    // Without scheme, an address of the web: a text starting with "-" or
    // "/" then reaches the opener as no option and no path.
    String adresse(u"http://");
    adresse += texte;
    return adresse;
  }
  if (schema != u"http" && schema != u"https" && schema != u"mailto") return {};
  return String(texte);
}

bool OuvrirLienFiltre(StringView ATexte) {
  const String adresse = AdresseLienOuvrable(ATexte);
  return !adresse.empty() && ExecuterCommandeShell(adresse);
}

}  // namespace orv
