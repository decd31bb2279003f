#include "platform/win/RucheRegistre.h"

#include "platform/rtl/Casse.h"

#include <unicode/ustring.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// Names of keys and values are compared as Windows compares them, upper-cased.
String Replier(StringView s) { return MajusculesInvariant(s); }

String Joindre(const std::vector<String>& composants) {
  String out;
  for (size_t i = 0; i < composants.size(); ++i) {
    if (i) out += u'\\';
    out += composants[i];
  }
  return out;
}

void AjouterUtf16(TBytes& octets, StringView texte) {
  for (char16_t c : texte) {
    octets.push_back(static_cast<uint8_t>(c & 0xFF));
    octets.push_back(static_cast<uint8_t>(c >> 8));
  }
  octets.push_back(0);
  octets.push_back(0);
}

// Reads UTF-16LE units from bytes (an odd last byte is dropped).
String DepuisUtf16(const uint8_t* d, size_t taille) {
  String out;
  out.reserve(taille / 2);
  for (size_t i = 0; i + 1 < taille; i += 2)
    out.push_back(static_cast<char16_t>(d[i] | (d[i + 1] << 8)));
  return out;
}

bool EstTexte(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

TValeurRegistre TValeurRegistre::Chaine(StringView texte) {
  TValeurRegistre v{REG_SZ, {}};
  AjouterUtf16(v.Donnees, texte.substr(0, texte.find(u'\0')));
  return v;
}

TValeurRegistre TValeurRegistre::ChaineExpansible(StringView texte) {
  TValeurRegistre v = Chaine(texte);
  v.Type = REG_EXPAND_SZ;
  return v;
}

TValeurRegistre TValeurRegistre::MultiChaine(const std::vector<String>& textes) {
  TValeurRegistre v{REG_MULTI_SZ, {}};
  for (const String& t : textes) {
    StringView s = StringView(t).substr(0, t.find(u'\0'));
    if (s.empty()) break;  // an empty text ends the list
    AjouterUtf16(v.Donnees, s);
  }
  v.Donnees.push_back(0);
  v.Donnees.push_back(0);
  return v;
}

TValeurRegistre TValeurRegistre::Entier32(uint32_t valeur) {
  TValeurRegistre v{REG_DWORD, TBytes(4)};
  for (int i = 0; i < 4; ++i) v.Donnees[i] = static_cast<uint8_t>(valeur >> (8 * i));
  return v;
}

TValeurRegistre TValeurRegistre::Entier64(uint64_t valeur) {
  TValeurRegistre v{REG_QWORD, TBytes(8)};
  for (int i = 0; i < 8; ++i) v.Donnees[i] = static_cast<uint8_t>(valeur >> (8 * i));
  return v;
}

TValeurRegistre TValeurRegistre::Binaire(TBytes octets) {
  return TValeurRegistre{REG_BINARY, std::move(octets)};
}

TValeurRegistre TValeurRegistre::DepuisOctets(uint32_t type, const uint8_t* donnees, size_t taille) {
  if (EstTexte(type)) {
    String texte = DepuisUtf16(donnees, taille);
    TValeurRegistre v = Chaine(texte);
    v.Type = type;
    return v;
  }
  if (type == REG_MULTI_SZ) {
    String tout = DepuisUtf16(donnees, taille);
    std::vector<String> textes;
    size_t debut = 0;
    while (debut < tout.size()) {
      size_t fin = tout.find(u'\0', debut);
      if (fin == String::npos) fin = tout.size();
      if (fin == debut) break;
      textes.emplace_back(tout.substr(debut, fin - debut));
      debut = fin + 1;
    }
    return MultiChaine(textes);
  }
  return TValeurRegistre{type, TBytes(donnees, donnees + taille)};
}

bool TValeurRegistre::LireChaine(String& texte) const {
  if (!EstTexte(Type)) return false;
  texte = DepuisUtf16(Donnees.data(), Donnees.size());
  texte.resize(texte.find(u'\0') == String::npos ? texte.size() : texte.find(u'\0'));
  return true;
}

bool TValeurRegistre::LireMultiChaine(std::vector<String>& textes) const {
  if (Type != REG_MULTI_SZ) return false;
  TValeurRegistre canonique = DepuisOctets(Type, Donnees.data(), Donnees.size());
  String tout = DepuisUtf16(canonique.Donnees.data(), canonique.Donnees.size());
  textes.clear();
  size_t debut = 0;
  while (debut < tout.size() && tout[debut] != u'\0') {
    size_t fin = tout.find(u'\0', debut);
    textes.emplace_back(tout.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return true;
}

bool TValeurRegistre::LireEntier32(uint32_t& valeur) const {
  if (Type != REG_DWORD || Donnees.size() != 4) return false;
  valeur = 0;
  for (int i = 0; i < 4; ++i) valeur |= static_cast<uint32_t>(Donnees[i]) << (8 * i);
  return true;
}

String TValeurRegistre::TexteTampon() const {
  String texte;
  for (size_t i = 0; i < Donnees.size(); i += 2) {
    const auto c = static_cast<char16_t>(Donnees[i] | (i + 1 < Donnees.size() ? Donnees[i + 1] << 8 : 0));
    if (c == u'\0') break;
    texte += c;
  }
  return texte;
}

bool TValeurRegistre::LireEntierTampon(uint32_t& valeur) const {
  if (Donnees.size() > 4) return false;
  valeur = 0;
  for (size_t i = 0; i < Donnees.size(); ++i) valeur |= static_cast<uint32_t>(Donnees[i]) << (8 * i);
  return true;
}

bool TValeurRegistre::LireEntier64(uint64_t& valeur) const {
  if (Type != REG_QWORD || Donnees.size() != 8) return false;
  valeur = 0;
  for (int i = 0; i < 8; ++i) valeur |= static_cast<uint64_t>(Donnees[i]) << (8 * i);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Keys

bool DecouperCheminCle(StringView chemin, std::vector<String>& composants) {
  composants.clear();
  while (!chemin.empty() && chemin.front() == u'\\') chemin.remove_prefix(1);
  while (!chemin.empty() && chemin.back() == u'\\') chemin.remove_suffix(1);
  while (!chemin.empty()) {
    size_t fin = chemin.find(u'\\');
    StringView c = chemin.substr(0, fin);
    if (c.empty() || c.size() > kTailleMaxNomCle) return false;
    for (char16_t ch : c)
      if (ch < 0x20 || ch == 0x7F) return false;
    composants.emplace_back(c);
    if (composants.size() > kProfondeurMaxCle) return false;
    if (fin == StringView::npos) break;
    chemin.remove_prefix(fin + 1);
  }
  return true;
}

TRucheRegistre::Cle* TRucheRegistre::TrouverCle(StringView chemin) {
  std::vector<String> c;
  if (!DecouperCheminCle(chemin, c)) return nullptr;
  auto it = FCles.find(Replier(Joindre(c)));
  return it == FCles.end() ? nullptr : &it->second;
}

const TRucheRegistre::Cle* TRucheRegistre::TrouverCle(StringView chemin) const {
  return const_cast<TRucheRegistre*>(this)->TrouverCle(chemin);
}

bool TRucheRegistre::CleExiste(StringView chemin) const {
  std::vector<String> c;
  if (!DecouperCheminCle(chemin, c)) return false;
  return c.empty() || TrouverCle(chemin) != nullptr;
}

int TRucheRegistre::CreerCle(StringView chemin) {
  std::vector<String> composants;
  if (!DecouperCheminCle(chemin, composants)) return EINVAL;
  std::vector<String> partiel;
  for (const String& c : composants) {
    partiel.push_back(c);
    String complet = Joindre(partiel);
    FCles.try_emplace(Replier(complet), Cle{complet, {}});
  }
  if (composants.empty()) FCles.try_emplace(String(), Cle{});
  return 0;
}

const TValeurRegistre* TRucheRegistre::Valeur(StringView chemin, StringView nom) const {
  const Cle* cle = TrouverCle(chemin);
  if (!cle) return nullptr;
  auto it = cle->Valeurs.find(Replier(nom));
  return it == cle->Valeurs.end() ? nullptr : &it->second.Donnee;
}

int TRucheRegistre::EcrireValeur(StringView chemin, StringView nom, TValeurRegistre valeur) {
  if (nom.size() > kTailleMaxNomValeur || nom.find(u'\0') != StringView::npos) return EINVAL;
  if (valeur.Donnees.size() > kTailleMaxDonneesValeur) return EINVAL;
  valeur = TValeurRegistre::DepuisOctets(valeur.Type, valeur.Donnees.data(), valeur.Donnees.size());
  std::vector<String> c;
  if (!DecouperCheminCle(chemin, c)) return EINVAL;
  if (c.empty()) CreerCle(u"");
  Cle* cle = TrouverCle(chemin);
  if (!cle) return ENOENT;
  cle->Valeurs.insert_or_assign(Replier(nom), Valeur_{String(nom), std::move(valeur)});
  return 0;
}

int TRucheRegistre::SupprimerValeur(StringView AChemin, StringView ANom) {
  Cle* cle = TrouverCle(AChemin);
  if (!cle) return ENOENT;
  return cle->Valeurs.erase(Replier(ANom)) ? 0 : ENOENT;
}

// ---------------------------------------------------------------------------------------------
// Text form

namespace {

constexpr std::string_view kEntete = "KerbelRegistre";
const char kHex[] = "0123456789abcdef";

void EcrireTexteEchappe(std::string& out, StringView texte) {
  out += '"';
  std::u16string morceau;
  auto vider = [&] {
    out += UTF8Encode(morceau);
    morceau.clear();
  };
  for (size_t i = 0; i < texte.size(); ++i) {
    char16_t c = texte[i];
    bool hautSeul = c >= 0xD800 && c <= 0xDBFF &&
                    !(i + 1 < texte.size() && texte[i + 1] >= 0xDC00 && texte[i + 1] <= 0xDFFF);
    bool basSeul = c >= 0xDC00 && c <= 0xDFFF &&
                   !(i > 0 && texte[i - 1] >= 0xD800 && texte[i - 1] <= 0xDBFF);
    const char* echappe = c == u'\\' ? "\\\\" : c == u'"' ? "\\\"" : c == u'\n' ? "\\n"
                          : c == u'\r' ? "\\r" : c == u'\t' ? "\\t" : nullptr;
    if (echappe) {
      vider();
      out += echappe;
    } else if (c < 0x20 || c == 0x7F || hautSeul || basSeul) {
      vider();
      out += "\\u";
      for (int d = 12; d >= 0; d -= 4) out += kHex[(c >> d) & 0xF];
    } else {
      morceau.push_back(c);
    }
  }
  vider();
  out += '"';
}

void EcrireHex(std::string& out, const TBytes& octets) {
  for (size_t i = 0; i < octets.size(); ++i) {
    if (i) out += ',';
    out += kHex[octets[i] >> 4];
    out += kHex[octets[i] & 0xF];
  }
}

void EcrireDonnee(std::string& out, const TValeurRegistre& v) {
  String texte;
  std::vector<String> textes;
  uint32_t v32;
  uint64_t v64;
  if (v.Type == REG_SZ && v.LireChaine(texte)) {
    EcrireTexteEchappe(out, texte);
  } else if (v.Type == REG_EXPAND_SZ && v.LireChaine(texte)) {
    out += "expand:";
    EcrireTexteEchappe(out, texte);
  } else if (v.Type == REG_MULTI_SZ && v.LireMultiChaine(textes)) {
    out += "multi:";
    for (size_t i = 0; i < textes.size(); ++i) {
      if (i) out += ',';
      EcrireTexteEchappe(out, textes[i]);
    }
  } else if (v.LireEntier32(v32)) {
    out += "dword:";
    for (int d = 28; d >= 0; d -= 4) out += kHex[(v32 >> d) & 0xF];
  } else if (v.LireEntier64(v64)) {
    out += "qword:";
    for (int d = 60; d >= 0; d -= 4) out += kHex[(v64 >> d) & 0xF];
  } else if (v.Type == REG_BINARY) {
    out += "hex:";
    EcrireHex(out, v.Donnees);
  } else {
    out += "hex(";
    char type[9];
    int n = 0;
    uint32_t t = v.Type;
    do {
      type[n++] = kHex[t & 0xF];
      t >>= 4;
    } while (t);
    while (n) out += type[--n];
    out += "):";
    EcrireHex(out, v.Donnees);
  }
}

// Reading: a cursor over one line.
class Lecteur {
public:
  explicit Lecteur(std::string_view ligne) : FReste(ligne) {}

  bool Fini() const { return FReste.empty(); }
  bool Consommer(std::string_view s) {
    if (FReste.substr(0, s.size()) != s) return false;
    FReste.remove_prefix(s.size());
    return true;
  }
  void SauterBlancs() {
    while (!FReste.empty() && (FReste.front() == ' ' || FReste.front() == '\t')) FReste.remove_prefix(1);
  }

  // A quoted text with its escapes; false when ill-formed or too long.
  bool Texte(String& out, size_t limite) {
    out.clear();
    if (!Consommer("\"")) return false;
    std::string morceau;
    auto vider = [&]() -> bool {
      if (morceau.empty()) return true;
      String s;
      if (!Utf8Strict(morceau, s)) return false;
      out += s;
      morceau.clear();
      return true;
    };
    while (true) {
      if (FReste.empty()) return false;
      char c = FReste.front();
      FReste.remove_prefix(1);
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        morceau += c;
      } else {
        if (!vider() || FReste.empty()) return false;
        char e = FReste.front();
        FReste.remove_prefix(1);
        switch (e) {
          case '\\': out += u'\\'; break;
          case '"': out += u'"'; break;
          case 'n': out += u'\n'; break;
          case 'r': out += u'\r'; break;
          case 't': out += u'\t'; break;
          case 'u': {
            uint64_t v;
            if (!Hexa(4, 4, v)) return false;
            out += static_cast<char16_t>(v);
            break;
          }
          default: return false;
        }
      }
      if (out.size() + morceau.size() > limite) return false;
    }
    return vider() && out.size() <= limite;
  }

  // minChiffres..maxChiffres hexadecimal digits.
  bool Hexa(size_t minChiffres, size_t maxChiffres, uint64_t& v) {
    v = 0;
    size_t n = 0;
    while (n < maxChiffres && !FReste.empty() && std::isxdigit(static_cast<unsigned char>(FReste.front()))) {
      char c = FReste.front();
      v = v * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      FReste.remove_prefix(1);
      ++n;
    }
    return n >= minChiffres;
  }

  bool Decimal(uint64_t& v) {
    v = 0;
    size_t n = 0;
    while (n < 9 && !FReste.empty() && FReste.front() >= '0' && FReste.front() <= '9') {
      v = v * 10 + static_cast<uint64_t>(FReste.front() - '0');
      FReste.remove_prefix(1);
      ++n;
    }
    return n > 0 && (FReste.empty() || FReste.front() < '0' || FReste.front() > '9');
  }

  bool Octets(TBytes& out) {
    out.clear();
    if (Fini()) return true;
    while (true) {
      uint64_t v;
      if (!Hexa(2, 2, v)) return false;
      out.push_back(static_cast<uint8_t>(v));
      if (out.size() > kTailleMaxDonneesValeur) return false;
      if (Fini()) return true;
      if (!Consommer(",")) return false;
    }
  }

  static bool Utf8Strict(std::string_view s, String& out) {
    out.assign(s.size(), u'\0');
    int32_t n = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &n, s.data(),
                  static_cast<int32_t>(s.size()), &err);
    if (U_FAILURE(err)) return false;
    out.resize(static_cast<size_t>(n));
    return true;
  }

private:
  std::string_view FReste;
};

bool LireDonnee(Lecteur& l, TValeurRegistre& v) {
  String texte;
  if (l.Consommer("expand:")) {
    if (!l.Texte(texte, kTailleMaxDonneesValeur / 2)) return false;
    v = TValeurRegistre::ChaineExpansible(texte);
  } else if (l.Consommer("multi:")) {
    std::vector<String> textes;
    size_t total = 0;
    while (!l.Fini()) {
      if (!textes.empty() && !l.Consommer(",")) return false;
      if (!l.Texte(texte, kTailleMaxDonneesValeur / 2) || texte.empty()) return false;
      total += texte.size() + 1;
      if (total > kTailleMaxDonneesValeur / 2) return false;
      textes.push_back(texte);
    }
    v = TValeurRegistre::MultiChaine(textes);
  } else if (l.Consommer("dword:")) {
    uint64_t n;
    if (!l.Hexa(1, 8, n)) return false;
    v = TValeurRegistre::Entier32(static_cast<uint32_t>(n));
  } else if (l.Consommer("qword:")) {
    uint64_t n;
    if (!l.Hexa(1, 16, n)) return false;
    v = TValeurRegistre::Entier64(n);
  } else if (l.Consommer("hex:")) {
    TBytes b;
    if (!l.Octets(b)) return false;
    v = TValeurRegistre::Binaire(std::move(b));
  } else if (l.Consommer("hex(")) {
    uint64_t type;
    TBytes b;
    if (!l.Hexa(1, 8, type) || !l.Consommer("):") || !l.Octets(b)) return false;
    v = TValeurRegistre::DepuisOctets(static_cast<uint32_t>(type), b.data(), b.size());
  } else {
    if (!l.Texte(texte, kTailleMaxDonneesValeur / 2)) return false;
    v = TValeurRegistre::Chaine(texte);
  }
  return l.Fini();
}

std::string_view SansBlancs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string TRucheRegistre::EnTexte() const {
  // Appended piece by piece: g++ 12 at -O2 warns wrongly (-Warray-bounds) on the chained operator+.
  std::string out(kEntete);
  out += ' ';
  out += std::to_string(kVersion);
  out += '\n';
  for (const auto& [cleRepliee, cle] : FCles) {
    out += "[";
    out += UTF8Encode(cle.Chemin);
    out += "]\n";
    for (const auto& [nomReplie, valeur] : cle.Valeurs) {
      EcrireTexteEchappe(out, valeur.Nom);
      out += '=';
      EcrireDonnee(out, valeur.Donnee);
      out += '\n';
    }
  }
  return out;
}

TRucheRegistre::ResultatLecture TRucheRegistre::DepuisTexte(std::string_view texte,
                                                           TRucheRegistre& ruche,
                                                           std::string* erreur) {
  ruche.FCles.clear();
  auto echec = [&](size_t ligne, const char* raison) {
    ruche.FCles.clear();
    if (erreur) *erreur = "ligne " + std::to_string(ligne) + " : " + raison;
    return ResultatLecture::Corrompue;
  };
  if (texte.size() > kTailleMaxFichierRuche) return echec(0, "fichier trop grand");
  if (texte.substr(0, 3) == "\xEF\xBB\xBF") texte.remove_prefix(3);

  bool enteteLue = false;
  String cheminCourant;
  bool dansCle = false;
  size_t numero = 0;
  while (!texte.empty()) {
    ++numero;
    size_t fin = texte.find('\n');
    std::string_view ligne = SansBlancs(texte.substr(0, fin));
    texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
    if (ligne.empty() || ligne.front() == ';' || ligne.front() == '#') continue;

    if (!enteteLue) {
      Lecteur l(ligne);
      uint64_t version;
      if (!l.Consommer(kEntete) || !l.Consommer(" ")) return echec(numero, "en-tête attendu");
      l.SauterBlancs();
      if (!l.Decimal(version) || !l.Fini() || version == 0) return echec(numero, "version illisible");
      if (version > static_cast<uint64_t>(kVersion)) {
        ruche.FCles.clear();
        if (erreur) *erreur = "version " + std::string(ligne.substr(kEntete.size() + 1));
        return ResultatLecture::VersionInconnue;
      }
      enteteLue = true;
      continue;
    }

    if (ligne.front() == '[') {
      if (ligne.back() != ']') return echec(numero, "clé mal formée");
      String chemin;
      if (!Lecteur::Utf8Strict(ligne.substr(1, ligne.size() - 2), chemin))
        return echec(numero, "UTF-8 invalide");
      if (ruche.CreerCle(chemin) != 0) return echec(numero, "chemin de clé invalide");
      cheminCourant = chemin;
      dansCle = true;
      continue;
    }

    if (!dansCle) return echec(numero, "valeur hors d'une clé");
    Lecteur l(ligne);
    String nom;
    TValeurRegistre valeur;
    if (!l.Texte(nom, kTailleMaxNomValeur)) return echec(numero, "nom de valeur mal formé");
    l.SauterBlancs();
    if (!l.Consommer("=")) return echec(numero, "\"=\" attendu");
    l.SauterBlancs();
    if (!LireDonnee(l, valeur)) return echec(numero, "donnée mal formée");
    if (ruche.EcrireValeur(cheminCourant, nom, std::move(valeur)) != 0)
      return echec(numero, "valeur invalide");
  }
  return ResultatLecture::Lue;
}

}  // namespace orv
