/*
 * Converts X.500 names between DER and text, with OpenSSL's X509_NAME as the middle form. Towards
 * text, the decoded attributes are grouped by relative name and the groups joined with separators;
 * from text, Analyser builds such groups of identifier and UTF-8 value, which are then encoded.
 * Both directions share the key table, and the reverse flag turns round the order of the groups
 * but not the attributes inside one. The output is cleared first, so it is empty after a failure.
 */
#include "platform/win/NomX500.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

namespace orv {

namespace {

struct TCleNom {
  std::u16string_view Cle;
  std::string_view Oid;
};

// The short keys of the text forms; any other attribute is written by its object identifier.
constexpr std::array<TCleNom, 18> kCles{{
    {u"CN", "2.5.4.3"},
    {u"SN", "2.5.4.4"},
    {u"SERIALNUMBER", "2.5.4.5"},
    {u"C", "2.5.4.6"},
    {u"L", "2.5.4.7"},
    {u"S", "2.5.4.8"},
    {u"STREET", "2.5.4.9"},
    {u"O", "2.5.4.10"},
    {u"OU", "2.5.4.11"},
    {u"T", "2.5.4.12"},
    {u"Description", "2.5.4.13"},
    {u"PostalCode", "2.5.4.17"},
    {u"Phone", "2.5.4.20"},
    {u"G", "2.5.4.42"},
    {u"I", "2.5.4.43"},
    {u"E", "1.2.840.113549.1.9.1"},
    {u"UnstructuredName", "1.2.840.113549.1.9.2"},
    {u"DC", "0.9.2342.19200300.100.1.25"},
}};

constexpr std::string_view kOidCourriel = "1.2.840.113549.1.9.1";
constexpr std::string_view kOidComposantDomaine = "0.9.2342.19200300.100.1.25";
constexpr std::string_view kOidPays = "2.5.4.6";

// Folds ASCII letters only, so key comparison does not depend on the locale.
char16_t Majuscule(char16_t AC) { return AC >= u'a' && AC <= u'z' ? static_cast<char16_t>(AC - 32) : AC; }

bool MemeCle(std::u16string_view AA, std::u16string_view AB) {
  if (AA.size() != AB.size()) return false;
  for (size_t i = 0; i < AA.size(); ++i)
    if (Majuscule(AA[i]) != Majuscule(AB[i])) return false;
  return true;
}

bool Espace(char16_t AC) { return AC == u' ' || AC == u'\t'; }

std::u16string_view Rogner(std::u16string_view AS) {
  while (!AS.empty() && Espace(AS.front())) AS.remove_prefix(1);
  while (!AS.empty() && Espace(AS.back())) AS.remove_suffix(1);
  return AS;
}

std::string TexteOid(const ASN1_OBJECT* AObjet) {
  // The first call only measures, without the final zero; the buffer has one byte more for it, cut
  // off afterwards. The last argument forces the dotted form even for identifiers the library has
  // a name for.
  const int n = OBJ_obj2txt(nullptr, 0, AObjet, 1);
  if (n <= 0) return {};
  std::string oid(static_cast<size_t>(n) + 1, '\0');
  OBJ_obj2txt(oid.data(), n + 1, AObjet, 1);
  oid.resize(static_cast<size_t>(n));
  return oid;
}

String TexteCle(const std::string& AOid) {
  for (const TCleNom& c : kCles)
    if (c.Oid == AOid) return String(c.Cle);
  return AsciiVersString(AOid);
}

String TexteValeur(const ASN1_STRING* AValeur) {
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, AValeur);
  if (n >= 0) {
    String r = UTF8ToString(std::string_view(reinterpret_cast<const char*>(utf8), static_cast<size_t>(n)));
    OPENSSL_free(utf8);
    return r;
  }
  // The failed conversion may leave an entry in the thread's error queue, which a later OpenSSL
  // caller could take for its own.
  ERR_clear_error();
  // Not a string type: its content bytes in hexadecimal, as "#…".
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String r = u"#";
  const unsigned char* d = ASN1_STRING_get0_data(AValeur);
  for (int i = 0; i < ASN1_STRING_length(AValeur); ++i) {
    // High half first: the byte 0xAF gives "A", then "F".
    r += kHex[d[i] >> 4];
    r += kHex[d[i] & 15];
  }
  return r;
}

bool DoitEtreCitee(const String& AValeur) {
  if (AValeur.empty()) return false;
  // Outer spaces need quotes because Analyser trims unquoted values.
  if (Espace(AValeur.front()) || Espace(AValeur.back())) return true;
  return AValeur.find_first_of(u",+=\"\r\n<>#;") != String::npos;
}

String Citer(const String& AValeur) {
  String r = u"\"";
  for (char16_t c : AValeur) {
    // A quote inside is doubled, so a"b becomes "a""b"; Analyser undoes this.
    if (c == u'"') r += u'"';
    r += c;
  }
  r += u'"';
  return r;
}

String SeparateurRdn(uint32_t AType) {
  if (AType & CERT_NAME_STR_SEMICOLON_FLAG) return u"; ";
  if (AType & CERT_NAME_STR_CRLF_FLAG) return u"\r\n";
  return u", ";
}

// The attribute's OID for a key of the text forms; empty when the key is unknown.
std::string OidDeCle(std::u16string_view ACle) {
  for (const TCleNom& c : kCles)
    if (MemeCle(c.Cle, ACle)) return std::string(c.Oid);
  if (ACle.size() > 4 && MemeCle(ACle.substr(0, 4), u"OID.")) ACle.remove_prefix(4);
  if (ACle.empty() || ACle.size() > 512) return {};
  std::string oid;
  // True when the last character was a digit. A dot is accepted only then, which refuses ".2",
  // "2..5" and, through the final test, "2.5."; a lone number without a dot is refused as well.
  bool chiffre = false;
  for (char16_t c : ACle) {
    if (c >= u'0' && c <= u'9') {
      chiffre = true;
    } else if (c == u'.' && chiffre) {
      chiffre = false;
    } else {
      return {};
    }
    oid += static_cast<char>(c);
  }
  return chiffre && oid.find('.') != std::string::npos ? oid : std::string();
}

// Tests for the character set of ASN.1 PrintableString, which has no "@", "&" or "_". An empty
// value passes.
bool EstImprimable(std::string_view AUtf8) {
  for (unsigned char c : AUtf8) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view(" '()+,-./:=?").find(static_cast<char>(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

bool EstAscii(std::string_view AUtf8) {
  return std::all_of(AUtf8.begin(), AUtf8.end(), [](char AC) { return static_cast<unsigned char>(AC) < 0x80; });
}

struct TAttribut {
  std::string Oid;
  std::string Valeur;  // UTF-8
};
using TRdn = std::vector<TAttribut>;

// Reads the text into relative names; false on a syntax error.
bool Analyser(StringView ATexte, uint32_t AType, std::vector<TRdn>& ARdns) {
  // Without a flag both the comma and the semicolon separate. If several flags are set, the
  // semicolon wins over the comma, and the comma over the line break.
  std::u16string_view separateurs = u",;";
  if (AType & CERT_NAME_STR_SEMICOLON_FLAG) separateurs = u";";
  else if (AType & CERT_NAME_STR_COMMA_FLAG) separateurs = u",";
  else if (AType & CERT_NAME_STR_CRLF_FLAG) separateurs = u"\r\n";
  const bool plus = !(AType & CERT_NAME_STR_NO_PLUS_FLAG);
  const bool citations = !(AType & CERT_NAME_STR_NO_QUOTING_FLAG);
  size_t i = 0;
  const size_t n = ATexte.size();
  auto sauterEspaces = [&] {
    while (i < n && (Espace(ATexte[i]) || ATexte[i] == u'\r' || ATexte[i] == u'\n')) ++i;
  };
  sauterEspaces();
  // A blank text is a valid name with no relative names, not an error.
  if (i == n) return true;
  bool nouveauRdn = true;
  for (;;) {
    sauterEspaces();
    // The key runs up to the next "=", so a part without one is taken into the following key:
    // "abc, CN=x" looks up "abc, CN" and fails.
    const size_t egal = ATexte.find(u'=', i);
    if (egal == StringView::npos) return false;
    const std::string oid = OidDeCle(Rogner(ATexte.substr(i, egal - i)));
    if (oid.empty()) return false;
    i = egal + 1;
    while (i < n && Espace(ATexte[i])) ++i;
    String valeur;
    if (citations && i < n && ATexte[i] == u'"') {
      ++i;
      for (;;) {
        if (i == n) return false;
        if (ATexte[i] == u'"') {
          // Two quotes in a row stand for one in the value; a single one closes it.
          if (i + 1 < n && ATexte[i + 1] == u'"') {
            valeur += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        valeur += ATexte[i++];
      }
      while (i < n && Espace(ATexte[i])) ++i;
    } else {
      // An unquoted value ends at a separator, or at "+" when that is allowed. A quote met after
      // the first character is kept as it is.
      const size_t debut = i;
      while (i < n && separateurs.find(ATexte[i]) == std::u16string_view::npos && !(plus && ATexte[i] == u'+')) ++i;
      valeur = String(Rogner(ATexte.substr(debut, i - debut)));
    }
    // "CN=a+OU=b, O=c" gives two relative names: the first holds CN and OU, the second O.
    if (nouveauRdn) ARdns.emplace_back();
    ARdns.back().push_back({oid, UTF8Encode(valeur)});
    if (i == n) return true;
    if (plus && ATexte[i] == u'+') {
      nouveauRdn = false;
    } else if (separateurs.find(ATexte[i]) != std::u16string_view::npos) {
      nouveauRdn = true;
    } else {
      return false;
    }
    ++i;
    // With line breaks as separators, "\r" ends the value and the "\n" after it is skipped here as
    // white space.
    sauterEspaces();
    // A separator or "+" must be followed by another attribute, so "CN=a," is refused.
    if (i == n) return false;
  }
}

}  // namespace

bool NomX500VersTexte(const uint8_t* ADer, size_t ATaille, uint32_t AType, String& ATexte) {
  ATexte.clear();
  if (!ADer || ATaille > static_cast<size_t>(INT_MAX)) return false;
  const unsigned char* p = ADer;
  X509_NAME* nom = d2i_X509_NAME(nullptr, &p, static_cast<long>(ATaille));
  // The decoder moves p past what it read; bytes left over after the name make the input invalid.
  if (!nom || p != ADer + ATaille) {
    X509_NAME_free(nom);
    ERR_clear_error();
    return false;
  }
  // The low 16 bits select the form of the text, the high ones are flags.
  const uint32_t forme = AType & 0xFFFF;
  std::vector<std::vector<String>> rdns;
  int ensemble = -1;
  for (int k = 0; k < X509_NAME_entry_count(nom); ++k) {
    const X509_NAME_ENTRY* e = X509_NAME_get_entry(nom, k);
    // Attributes of one relative name carry the same set number and follow each other, so a change
    // of number opens a new group.
    if (X509_NAME_ENTRY_set(e) != ensemble || rdns.empty()) rdns.emplace_back();
    ensemble = X509_NAME_ENTRY_set(e);
    String valeur = TexteValeur(X509_NAME_ENTRY_get_data(e));
    if (!(AType & CERT_NAME_STR_NO_QUOTING_FLAG) && DoitEtreCitee(valeur)) valeur = Citer(valeur);
    String attribut;
    if (forme == CERT_OID_NAME_STR) {
      attribut = AsciiVersString(TexteOid(X509_NAME_ENTRY_get_object(e))) + u"=" + valeur;
    } else if (forme == CERT_X500_NAME_STR) {
      attribut = TexteCle(TexteOid(X509_NAME_ENTRY_get_object(e))) + u"=" + valeur;
    } else {
      // Any other form writes the values alone, without keys.
      attribut = valeur;
    }
    rdns.back().push_back(std::move(attribut));
  }
  X509_NAME_free(nom);
  if (AType & CERT_NAME_STR_REVERSE_FLAG) std::reverse(rdns.begin(), rdns.end());
  const String separateur = SeparateurRdn(AType);
  // Without the plus sign, attributes of one relative name are joined like separate names, so the
  // text no longer shows the grouping.
  const String plus = (AType & CERT_NAME_STR_NO_PLUS_FLAG) ? separateur : String(u" + ");
  for (size_t r = 0; r < rdns.size(); ++r) {
    if (r) ATexte += separateur;
    for (size_t a = 0; a < rdns[r].size(); ++a) {
      if (a) ATexte += plus;
      ATexte += rdns[r][a];
    }
  }
  return true;
}

bool TexteVersNomX500(StringView ATexte, uint32_t AType, TBytes& ADer) {
  ADer.clear();
  std::vector<TRdn> rdns;
  if (!Analyser(ATexte, AType, rdns)) return false;
  if (AType & CERT_NAME_STR_REVERSE_FLAG) std::reverse(rdns.begin(), rdns.end());
  X509_NAME* nom = X509_NAME_new();
  if (!nom) return false;
  bool ok = true;
  for (const TRdn& rdn : rdns) {
    for (size_t a = 0; a < rdn.size() && ok; ++a) {
      const TAttribut& attribut = rdn[a];
      ASN1_OBJECT* objet = OBJ_txt2obj(attribut.Oid.c_str(), 1);
      // The limit also keeps the later cast of the size to int in range.
      if (!objet || attribut.Valeur.size() > 65535) {
        ASN1_OBJECT_free(objet);
        ok = false;
        break;
      }
      // UTF-8 is the fallback. E-mail and domain components become IA5String when they are pure
      // ASCII, since "@" is not printable in the ASN.1 sense; other attributes become
      // PrintableString when they fit, so "Paris" is printable and "Orléans" stays UTF-8.
      int type = V_ASN1_UTF8STRING;
      if (attribut.Oid == kOidCourriel || attribut.Oid == kOidComposantDomaine) {
        if (EstAscii(attribut.Valeur)) type = V_ASN1_IA5STRING;
      } else if (EstImprimable(attribut.Valeur) || attribut.Oid == kOidPays) {
        if (EstImprimable(attribut.Valeur)) type = V_ASN1_PRINTABLESTRING;
      }
      // A length of its own: a value may hold a zero byte.
      ASN1_STRING* valeur = ASN1_STRING_type_new(type);
      ok = valeur && ASN1_STRING_set(valeur, attribut.Valeur.data(), static_cast<int>(attribut.Valeur.size())) == 1;
      X509_NAME_ENTRY* entree = ok ? X509_NAME_ENTRY_create_by_OBJ(nullptr, objet, type,
                                                                  ASN1_STRING_get0_data(valeur),
                                                                  ASN1_STRING_length(valeur))
                                   : nullptr;
      // The set argument 0 starts a new relative name and -1 joins the entry to the previous one.
      // The name stores a copy, so the entry is freed here whatever the result.
      ok = entree && X509_NAME_add_entry(nom, entree, -1, a == 0 ? 0 : -1) == 1;
      X509_NAME_ENTRY_free(entree);
      ASN1_STRING_free(valeur);
      ASN1_OBJECT_free(objet);
    }
    if (!ok) break;
  }
  if (ok) {
    unsigned char* der = nullptr;
    // The library allocates the buffer. An empty name still encodes to two bytes, 30 00, so a
    // blank text passes the test on n.
    const int n = i2d_X509_NAME(nom, &der);
    ok = n > 0;
    if (ok) ADer.assign(der, der + n);
    OPENSSL_free(der);
  }
  X509_NAME_free(nom);
  ERR_clear_error();
  return ok;
}

}  // namespace orv
