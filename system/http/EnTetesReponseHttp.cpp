/*
 * Turns the raw bytes of one HTTP response header block into a status line, an ordered list of
 * fields and a normalised copy of the text, then answers lookups on that result. The bytes are
 * first widened to UTF-16, and one pass over the lines fills the structure. Lookups by query code
 * either return a stored status part or go through the search by name. The proxy scheme scan walks
 * the fields itself because the same header may appear several times.
 */
#include "system/http/EnTetesReponseHttp.h"

#include "platform/rtl/Casse.h"

namespace orv {

namespace {

// The cast through unsigned char keeps bytes from 0x80 up in the Latin-1 range: 0xE9 becomes
// U+00E9, where a signed char would be sign-extended to U+FFE9.
String Latin1(std::string_view ATexte) {
  String s;
  s.reserve(ATexte.size());
  for (char c : ATexte) s += char16_t(static_cast<unsigned char>(c));
  return s;
}

// The result is a view into the caller's text, so that text must outlive it.
StringView SansBlancs(StringView ATexte) {
  while (!ATexte.empty() && (ATexte.front() == u' ' || ATexte.front() == u'\t')) ATexte.remove_prefix(1);
  while (!ATexte.empty() && (ATexte.back() == u' ' || ATexte.back() == u'\t')) ATexte.remove_suffix(1);
  return ATexte;
}

uint32_t Schema(StringView ANom) {
  if (EgalSansCasse(ANom, u"Basic")) return WINHTTP_AUTH_SCHEME_BASIC;
  if (EgalSansCasse(ANom, u"NTLM")) return WINHTTP_AUTH_SCHEME_NTLM;
  if (EgalSansCasse(ANom, u"Passport1.4")) return WINHTTP_AUTH_SCHEME_PASSPORT;
  if (EgalSansCasse(ANom, u"Digest")) return WINHTTP_AUTH_SCHEME_DIGEST;
  if (EgalSansCasse(ANom, u"Negotiate")) return WINHTTP_AUTH_SCHEME_NEGOTIATE;
  return 0;
}

}  // namespace

TypeEnTetesReponseHttp LireEnTetesReponseHttp(std::string_view ABloc) {
  TypeEnTetesReponseHttp r;
  const String texte = Latin1(ABloc);
  size_t debut = 0;
  bool premiere = true;
  while (debut < texte.size()) {
    size_t fin = texte.find(u'\n', debut);
    // A last line without LF runs to the end of the text; debut then passes the size and the loop
    // stops.
    if (fin == String::npos) fin = texte.size();
    StringView ligne = StringView(texte).substr(debut, fin - debut);
    debut = fin + 1;
    if (!ligne.empty() && ligne.back() == u'\r') ligne.remove_suffix(1);
    // Empty lines before the status line are skipped; after it, the first one ends the block and
    // whatever follows is ignored.
    if (ligne.empty()) {
      if (premiere) continue;
      break;
    }
    r.Brut += ligne;
    r.Brut += u"\r\n";
    // "HTTP/1.1 407 Proxy Authentication Required" gives "HTTP/1.1", "407" and "Proxy
    // Authentication Required": only the first two blanks split. With fewer blanks, the remaining
    // parts stay empty.
    if (premiere) {
      premiere = false;
      const size_t blanc1 = ligne.find(u' ');
      r.Version = String(ligne.substr(0, blanc1));
      if (blanc1 != StringView::npos) {
        StringView reste = ligne.substr(blanc1 + 1);
        const size_t blanc2 = reste.find(u' ');
        r.CodeStatut = String(reste.substr(0, blanc2));
        if (blanc2 != StringView::npos) r.TexteStatut = String(reste.substr(blanc2 + 1));
      }
      continue;
    }
    // The test on Champs protects back() when no field has been read yet.
    if ((ligne.front() == u' ' || ligne.front() == u'\t') && !r.Champs.empty()) {
      r.Champs.back().second += u' ';
      r.Champs.back().second += SansBlancs(ligne);
      continue;
    }
    const size_t deuxPoints = ligne.find(u':');
    if (deuxPoints == StringView::npos) continue;
    r.Champs.emplace_back(String(SansBlancs(ligne.substr(0, deuxPoints))),
                          String(SansBlancs(ligne.substr(deuxPoints + 1))));
  }
  if (!r.Brut.empty()) r.Brut += u"\r\n";
  return r;
}

// An empty result does not tell an absent header from one with an empty value.
String TypeEnTetesReponseHttp::Valeur(StringView ANom) const {
  for (const auto& [nom, valeur] : Champs)
    if (EgalSansCasse(nom, ANom)) return valeur;
  return {};
}

String TypeEnTetesReponseHttp::ParIndice(uint32_t AIndice) const {
  switch (AIndice) {
    case WINHTTP_QUERY_CONTENT_TYPE: return Valeur(u"Content-Type");
    case WINHTTP_QUERY_CONTENT_LENGTH: return Valeur(u"Content-Length");
    case WINHTTP_QUERY_VERSION: return Version;
    case WINHTTP_QUERY_STATUS_CODE: return CodeStatut;
    case WINHTTP_QUERY_STATUS_TEXT: return TexteStatut;
    case WINHTTP_QUERY_RAW_HEADERS_CRLF: return Brut;
    case WINHTTP_QUERY_LOCATION: return Valeur(u"Location");
    default: return {};
  }
}

// Fields "Negotiate" then "Basic realm=x" give ASchemas 16 | 1 = 17 and APremierSchema 16. Unknown
// schemes are passed over and do not count as the first.
void TypeEnTetesReponseHttp::SchemasAuthProxy(uint32_t& ASchemas, uint32_t& APremierSchema) const {
  ASchemas = 0;
  APremierSchema = 0;
  for (const auto& [nom, valeur] : Champs) {
    if (!EgalSansCasse(nom, u"Proxy-Authenticate")) continue;
    const StringView v = SansBlancs(valeur);
    const uint32_t s = Schema(v.substr(0, v.find(u' ')));
    if (s == 0) continue;
    ASchemas |= s;
    if (APremierSchema == 0) APremierSchema = s;
  }
}

}  // namespace orv
