/*
 * Keeps a tree of registry keys and typed values in memory and converts it to and from a
 * line-based UTF-8 text. The keys sit in one flat map, FCles, indexed by upper-cased full path,
 * while each entry keeps the spelling to write out and its own map of values. DecouperCheminCle
 * checks paths for the key methods, and EcrireValeur passes data through DepuisOctets so that
 * strings are stored in one canonical byte form. EnTexte walks the map; DepuisTexte parses each
 * line with Lecteur and rebuilds the map through CreerCle and EcrireValeur, so text input meets
 * the same limits as direct writes. A key other than the root must be created before a value is
 * written to it.
 */
#include "platform/win/RucheRegistre.h"

#include "platform/rtl/Casse.h"

#include <unicode/ustring.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// Names of keys and values are compared as Windows compares them, upper-cased.
String Replier(StringView AS) { return MajusculesInvariant(AS); }

// Inverse of DecouperCheminCle: {A, B} gives A\B. An empty list gives the empty string, which is
// the root's index in FCles.
String Joindre(const std::vector<String>& AComposants) {
  String out;
  for (size_t i = 0; i < AComposants.size(); ++i) {
    if (i) out += u'\\';
    out += AComposants[i];
  }
  return out;
}

// Writes each unit low byte first, then a two-byte zero terminator: "A" becomes 41 00 00 00.
void AjouterUtf16(TBytes& AOctets, StringView ATexte) {
  for (char16_t c : ATexte) {
    AOctets.push_back(static_cast<uint8_t>(c & 0xFF));
    AOctets.push_back(static_cast<uint8_t>(c >> 8));
  }
  AOctets.push_back(0);
  AOctets.push_back(0);
}

// Reads UTF-16LE units from bytes (an odd last byte is dropped).
String DepuisUtf16(const uint8_t* AD, size_t ATaille) {
  String out;
  out.reserve(ATaille / 2);
  for (size_t i = 0; i + 1 < ATaille; i += 2) out.push_back(static_cast<char16_t>(AD[i] | (AD[i + 1] << 8)));
  return out;
}

bool EstTexte(uint32_t AType) { return AType == REG_SZ || AType == REG_EXPAND_SZ; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

TValeurRegistre TValeurRegistre::Chaine(StringView ATexte) {
  TValeurRegistre v{REG_SZ, {}};
  // Cut at the first NUL, so the data holds exactly one terminator, the one AjouterUtf16 adds.
  // Without a NUL, find gives npos and the whole text is kept.
  AjouterUtf16(v.Donnees, ATexte.substr(0, ATexte.find(u'\0')));
  return v;
}

TValeurRegistre TValeurRegistre::ChaineExpansible(StringView ATexte) {
  TValeurRegistre v = Chaine(ATexte);
  v.Type = REG_EXPAND_SZ;
  return v;
}

TValeurRegistre TValeurRegistre::MultiChaine(const std::vector<String>& ATextes) {
  TValeurRegistre v{REG_MULTI_SZ, {}};
  for (const String& t : ATextes) {
    StringView s = StringView(t).substr(0, t.find(u'\0'));
    if (s.empty()) break;  // an empty text ends the list
    AjouterUtf16(v.Donnees, s);
  }
  // A final zero unit closes the list: {a, b} is stored as the units a 0 b 0 0, and an empty list
  // as a single zero unit.
  v.Donnees.push_back(0);
  v.Donnees.push_back(0);
  return v;
}

TValeurRegistre TValeurRegistre::Entier32(uint32_t AValeur) {
  TValeurRegistre v{REG_DWORD, TBytes(4)};
  // Low byte first whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) v.Donnees[i] = static_cast<uint8_t>(AValeur >> (8 * i));
  return v;
}

TValeurRegistre TValeurRegistre::Entier64(uint64_t AValeur) {
  TValeurRegistre v{REG_QWORD, TBytes(8)};
  for (int i = 0; i < 8; ++i) v.Donnees[i] = static_cast<uint8_t>(AValeur >> (8 * i));
  return v;
}

TValeurRegistre TValeurRegistre::Binaire(TBytes AOctets) { return TValeurRegistre{REG_BINARY, std::move(AOctets)}; }

// Brings string data to the form Chaine and MultiChaine produce, whether the bytes came
// unterminated, with several terminators or with something after them. Other types keep their
// bytes as given, even an integer type of the wrong size.
TValeurRegistre TValeurRegistre::DepuisOctets(uint32_t AType, const uint8_t* ADonnees, size_t ATaille) {
  if (EstTexte(AType)) {
    String texte = DepuisUtf16(ADonnees, ATaille);
    TValeurRegistre v = Chaine(texte);
    v.Type = AType;
    return v;
  }
  if (AType == REG_MULTI_SZ) {
    String tout = DepuisUtf16(ADonnees, ATaille);
    std::vector<String> textes;
    size_t debut = 0;
    while (debut < tout.size()) {
      size_t fin = tout.find(u'\0', debut);
      // A last text without a terminator runs to the end of the data; debut then passes the size
      // and the loop stops.
      if (fin == String::npos) fin = tout.size();
      // An empty text means the list terminator was reached, so whatever follows it is dropped.
      if (fin == debut) break;
      textes.emplace_back(tout.substr(debut, fin - debut));
      debut = fin + 1;
    }
    return MultiChaine(textes);
  }
  return TValeurRegistre{AType, TBytes(ADonnees, ADonnees + ATaille)};
}

bool TValeurRegistre::LireChaine(String& ATexte) const {
  if (!EstTexte(Type)) return false;
  ATexte = DepuisUtf16(Donnees.data(), Donnees.size());
  // Donnees can be filled without going through Chaine, so the terminator may be absent or
  // followed by other units; both cases are handled here.
  ATexte.resize(ATexte.find(u'\0') == String::npos ? ATexte.size() : ATexte.find(u'\0'));
  return true;
}

bool TValeurRegistre::LireMultiChaine(std::vector<String>& ATextes) const {
  if (Type != REG_MULTI_SZ) return false;
  // Canonical data ends every text with a zero unit, so the find in the loop below cannot return
  // npos. Reading Donnees directly would lose that guarantee.
  TValeurRegistre canonique = DepuisOctets(Type, Donnees.data(), Donnees.size());
  String tout = DepuisUtf16(canonique.Donnees.data(), canonique.Donnees.size());
  ATextes.clear();
  size_t debut = 0;
  while (debut < tout.size() && tout[debut] != u'\0') {
    size_t fin = tout.find(u'\0', debut);
    ATextes.emplace_back(tout.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return true;
}

bool TValeurRegistre::LireEntier32(uint32_t& AValeur) const {
  // The size must match as well as the type. EcrireDonnee relies on this refusal to send an
  // integer of unusual size to the raw hexadecimal form instead.
  if (Type != REG_DWORD || Donnees.size() != 4) return false;
  AValeur = 0;
  for (int i = 0; i < 4; ++i) AValeur |= static_cast<uint32_t>(Donnees[i]) << (8 * i);
  return true;
}

// Reads the bytes as text whatever the type. An odd last byte counts as a unit with a zero high
// byte, where DepuisUtf16 would drop it: 41 00 42 gives "AB".
String TValeurRegistre::TexteTampon() const {
  String texte;
  for (size_t i = 0; i < Donnees.size(); i += 2) {
    const auto c = static_cast<char16_t>(Donnees[i] | (i + 1 < Donnees.size() ? Donnees[i + 1] << 8 : 0));
    if (c == u'\0') break;
    texte += c;
  }
  return texte;
}

// Reads up to four bytes as an integer whatever the type, missing high bytes counting as zero: 01
// 02 gives 0x0201, or 513, and empty data gives 0.
bool TValeurRegistre::LireEntierTampon(uint32_t& AValeur) const {
  if (Donnees.size() > 4) return false;
  AValeur = 0;
  for (size_t i = 0; i < Donnees.size(); ++i) AValeur |= static_cast<uint32_t>(Donnees[i]) << (8 * i);
  return true;
}

bool TValeurRegistre::LireEntier64(uint64_t& AValeur) const {
  if (Type != REG_QWORD || Donnees.size() != 8) return false;
  AValeur = 0;
  for (int i = 0; i < 8; ++i) AValeur |= static_cast<uint64_t>(Donnees[i]) << (8 * i);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Keys

bool DecouperCheminCle(StringView AChemin, std::vector<String>& AComposants) {
  AComposants.clear();
  while (!AChemin.empty() && AChemin.front() == u'\\') AChemin.remove_prefix(1);
  while (!AChemin.empty() && AChemin.back() == u'\\') AChemin.remove_suffix(1);
  while (!AChemin.empty()) {
    size_t fin = AChemin.find(u'\\');
    StringView c = AChemin.substr(0, fin);
    if (c.empty() || c.size() > kTailleMaxNomCle) return false;
    // Control characters are refused because a key takes one line in the text form; a line feed in
    // a name would split it.
    for (char16_t ch : c)
      if (ch < 0x20 || ch == 0x7F) return false;
    AComposants.emplace_back(c);
    // Tested after the addition, so a path of exactly kProfondeurMaxCle components is accepted.
    if (AComposants.size() > kProfondeurMaxCle) return false;
    if (fin == StringView::npos) break;
    AChemin.remove_prefix(fin + 1);
  }
  return true;
}

TRucheRegistre::Cle* TRucheRegistre::TrouverCle(StringView AChemin) {
  std::vector<String> c;
  if (!DecouperCheminCle(AChemin, c)) return nullptr;
  auto it = FCles.find(Replier(Joindre(c)));
  return it == FCles.end() ? nullptr : &it->second;
}

const TRucheRegistre::Cle* TRucheRegistre::TrouverCle(StringView AChemin) const {
  // Casting const away is acceptable because the other overload only looks up and changes nothing.
  return const_cast<TRucheRegistre*>(this)->TrouverCle(AChemin);
}

bool TRucheRegistre::CleExiste(StringView AChemin) const {
  std::vector<String> c;
  if (!DecouperCheminCle(AChemin, c)) return false;
  // The root exists even when FCles has no entry for it, which is the case until something creates
  // it.
  return c.empty() || TrouverCle(AChemin) != nullptr;
}

int TRucheRegistre::CreerCle(StringView AChemin) {
  std::vector<String> composants;
  if (!DecouperCheminCle(AChemin, composants)) return EINVAL;
  std::vector<String> partiel;
  for (const String& c : composants) {
    partiel.push_back(c);
    String complet = Joindre(partiel);
    // Each ancestor gets its own entry: A\B\C creates A, A\B and A\B\C. try_emplace leaves an
    // existing key untouched, with its values and its first spelling.
    FCles.try_emplace(Replier(complet), Cle{complet, {}});
  }
  // The loop does nothing for the root, which still needs an entry before it can hold values.
  if (composants.empty()) FCles.try_emplace(String(), Cle{});
  return 0;
}

const TValeurRegistre* TRucheRegistre::Valeur(StringView AChemin, StringView ANom) const {
  const Cle* cle = TrouverCle(AChemin);
  if (!cle) return nullptr;
  auto it = cle->Valeurs.find(Replier(ANom));
  return it == cle->Valeurs.end() ? nullptr : &it->second.Donnee;
}

int TRucheRegistre::EcrireValeur(StringView AChemin, StringView ANom, TValeurRegistre AValeur) {
  // ENOENT is kept for a missing key; a name, data or path that breaks a limit gives EINVAL.
  if (ANom.size() > kTailleMaxNomValeur || ANom.find(u'\0') != StringView::npos) return EINVAL;
  if (AValeur.Donnees.size() > kTailleMaxDonneesValeur) return EINVAL;
  AValeur = TValeurRegistre::DepuisOctets(AValeur.Type, AValeur.Donnees.data(), AValeur.Donnees.size());
  std::vector<String> c;
  // Split here although TrouverCle does it too, because its null would not tell an invalid path
  // from a missing key.
  if (!DecouperCheminCle(AChemin, c)) return EINVAL;
  // Only the root is created on demand; writing to another missing key fails.
  if (c.empty()) CreerCle(u"");
  Cle* cle = TrouverCle(AChemin);
  if (!cle) return ENOENT;
  // The index is the folded name, so writing "abc" over "ABC" replaces both the data and the
  // displayed spelling.
  cle->Valeurs.insert_or_assign(Replier(ANom), Valeur_{String(ANom), std::move(AValeur)});
  return 0;
}

int TRucheRegistre::SupprimerValeur(StringView AChemin, StringView ANom) {
  Cle* cle = TrouverCle(AChemin);
  if (!cle) return ENOENT;
  // A missing value gives the same ENOENT as a missing key.
  return cle->Valeurs.erase(Replier(ANom)) ? 0 : ENOENT;
}

// ---------------------------------------------------------------------------------------------
// Text form

namespace {

constexpr std::string_view kEntete = "KerbelRegistre";
const char kHex[] = "0123456789abcdef";

// Ordinary characters gather in morceau and are encoded together, so a surrogate pair reaches
// UTF8Encode whole. Each escape flushes the pending run first, which keeps the output in order.
void EcrireTexteEchappe(std::string& AOut, StringView ATexte) {
  AOut += '"';
  std::u16string morceau;
  auto vider = [&] {
    AOut += UTF8Encode(morceau);
    morceau.clear();
  };
  for (size_t i = 0; i < ATexte.size(); ++i) {
    char16_t c = ATexte[i];
    bool hautSeul =
        c >= 0xD800 && c <= 0xDBFF && !(i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 && ATexte[i + 1] <= 0xDFFF);
    bool basSeul = c >= 0xDC00 && c <= 0xDFFF && !(i > 0 && ATexte[i - 1] >= 0xD800 && ATexte[i - 1] <= 0xDBFF);
    const char* echappe = c == u'\\' ? "\\\\" : c == u'"' ? "\\\"" : c == u'\n' ? "\\n"
                          : c == u'\r' ? "\\r" : c == u'\t' ? "\\t" : nullptr;
    if (echappe) {
      vider();
      AOut += echappe;
    } else if (c < 0x20 || c == 0x7F || hautSeul || basSeul) {
      vider();
      AOut += "\\u";
      for (int d = 12; d >= 0; d -= 4) AOut += kHex[(c >> d) & 0xF];
    } else {
      morceau.push_back(c);
    }
  }
  vider();
  AOut += '"';
}

void EcrireHex(std::string& AOut, const TBytes& AOctets) {
  for (size_t i = 0; i < AOctets.size(); ++i) {
    if (i) AOut += ',';
    AOut += kHex[AOctets[i] >> 4];
    AOut += kHex[AOctets[i] & 0xF];
  }
}

// Counterpart of LireDonnee: a prefix names the type, and a quoted text without prefix is REG_SZ.
// The typed readers act as tests, so data that does not fit its type's usual shape falls through
// to hex(type) with its bytes intact.
void EcrireDonnee(std::string& AOut, const TValeurRegistre& AV) {
  String texte;
  std::vector<String> textes;
  uint32_t v32;
  uint64_t v64;
  if (AV.Type == REG_SZ && AV.LireChaine(texte)) {
    EcrireTexteEchappe(AOut, texte);
  } else if (AV.Type == REG_EXPAND_SZ && AV.LireChaine(texte)) {
    AOut += "expand:";
    EcrireTexteEchappe(AOut, texte);
  } else if (AV.Type == REG_MULTI_SZ && AV.LireMultiChaine(textes)) {
    // An empty list writes nothing after the prefix, which the reader accepts.
    AOut += "multi:";
    for (size_t i = 0; i < textes.size(); ++i) {
      if (i) AOut += ',';
      EcrireTexteEchappe(AOut, textes[i]);
    }
  } else if (AV.LireEntier32(v32)) {
    AOut += "dword:";
    for (int d = 28; d >= 0; d -= 4) AOut += kHex[(v32 >> d) & 0xF];
  } else if (AV.LireEntier64(v64)) {
    AOut += "qword:";
    for (int d = 60; d >= 0; d -= 4) AOut += kHex[(v64 >> d) & 0xF];
  } else if (AV.Type == REG_BINARY) {
    AOut += "hex:";
    EcrireHex(AOut, AV.Donnees);
  } else {
    AOut += "hex(";
    char type[9];
    int n = 0;
    uint32_t t = AV.Type;
    // Digits come out lowest first and are reversed below: 0x1a is collected as a, 1 and written
    // 1a. Testing at the end gives type 0 its one digit, and 32 bits need at most eight places.
    do {
      type[n++] = kHex[t & 0xF];
      t >>= 4;
    } while (t);
    while (n) AOut += type[--n];
    AOut += "):";
    EcrireHex(AOut, AV.Donnees);
  }
}

// Reading: a cursor over one line.
class Lecteur {
public:
  // Only a view is kept, so the line must outlive the reader. Apart from Consommer, a method that
  // fails may already have used up characters, so callers give up on the whole line.
  explicit Lecteur(std::string_view ALigne) : FReste(ALigne) {}

  bool Fini() const { return FReste.empty(); }
  // Takes nothing when the prefix does not match, which lets LireDonnee try its prefixes one after
  // another.
  bool Consommer(std::string_view AS) {
    if (FReste.substr(0, AS.size()) != AS) return false;
    FReste.remove_prefix(AS.size());
    return true;
  }
  void SauterBlancs() {
    while (!FReste.empty() && (FReste.front() == ' ' || FReste.front() == '\t')) FReste.remove_prefix(1);
  }

  // A quoted text with its escapes; false when ill-formed or too long.
  bool Texte(String& AOut, size_t ALimite) {
    AOut.clear();
    if (!Consommer("\"")) return false;
    std::string morceau;
    // Raw bytes are converted by whole runs, up to an escape or the closing quote, so a multi-byte
    // character is never decoded in halves.
    auto vider = [&]() -> bool {
      if (morceau.empty()) return true;
      String s;
      if (!Utf8Strict(morceau, s)) return false;
      AOut += s;
      morceau.clear();
      return true;
    };
    while (true) {
      if (FReste.empty()) return false;
      char c = FReste.front();
      FReste.remove_prefix(1);
      if (c == '"') break;
      // Raw control characters, tab included, must be written as escapes.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        morceau += c;
      } else {
        if (!vider() || FReste.empty()) return false;
        char e = FReste.front();
        FReste.remove_prefix(1);
        switch (e) {
          case '\\': AOut += u'\\'; break;
          case '"': AOut += u'"'; break;
          case 'n': AOut += u'\n'; break;
          case 'r': AOut += u'\r'; break;
          case 't': AOut += u'\t'; break;
          case 'u': {
            uint64_t v;
            // Exactly four digits are taken; any further digit is ordinary text.
            if (!Hexa(4, 4, v)) return false;
            AOut += static_cast<char16_t>(v);
            break;
          }
          default: return false;
        }
      }
      if (AOut.size() + morceau.size() > ALimite) return false;
    }
    return vider() && AOut.size() <= ALimite;
  }

  // minChiffres..maxChiffres hexadecimal digits.
  bool Hexa(size_t AMinChiffres, size_t AMaxChiffres, uint64_t& AV) {
    AV = 0;
    size_t n = 0;
    while (n < AMaxChiffres && !FReste.empty() && std::isxdigit(static_cast<unsigned char>(FReste.front()))) {
      char c = FReste.front();
      // Setting bit 0x20 lowers a letter's case: B becomes b, worth 11. Digits beyond the maximum
      // are left in place for the caller's next check to refuse.
      AV = AV * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      FReste.remove_prefix(1);
      ++n;
    }
    return n >= AMinChiffres;
  }

  bool Decimal(uint64_t& AV) {
    AV = 0;
    size_t n = 0;
    // Nine digits at most keep the sum far from overflow; a tenth digit makes the final test fail
    // instead of being cut off.
    while (n < 9 && !FReste.empty() && FReste.front() >= '0' && FReste.front() <= '9') {
      AV = AV * 10 + static_cast<uint64_t>(FReste.front() - '0');
      FReste.remove_prefix(1);
      ++n;
    }
    return n > 0 && (FReste.empty() || FReste.front() < '0' || FReste.front() > '9');
  }

  bool Octets(TBytes& AOut) {
    AOut.clear();
    // Nothing after the prefix is valid and means zero bytes. A trailing comma is not, since two
    // digits must follow it.
    if (Fini()) return true;
    while (true) {
      uint64_t v;
      if (!Hexa(2, 2, v)) return false;
      AOut.push_back(static_cast<uint8_t>(v));
      if (AOut.size() > kTailleMaxDonneesValeur) return false;
      if (Fini()) return true;
      if (!Consommer(",")) return false;
    }
  }

  static bool Utf8Strict(std::string_view AS, String& AOut) {
    // UTF-8 never yields more UTF-16 units than it has bytes, so this size suffices. Text that
    // fills it exactly leaves no room for a terminator, which ICU reports as a warning, not a
    // failure.
    AOut.assign(AS.size(), u'\0');
    int32_t n = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(AOut.data()), static_cast<int32_t>(AOut.size()), &n, AS.data(),
                  static_cast<int32_t>(AS.size()), &err);
    if (U_FAILURE(err)) return false;
    AOut.resize(static_cast<size_t>(n));
    return true;
  }

private:
  std::string_view FReste;
};

bool LireDonnee(Lecteur& AL, TValeurRegistre& AV) {
  String texte;
  if (AL.Consommer("expand:")) {
    if (!AL.Texte(texte, kTailleMaxDonneesValeur / 2)) return false;
    AV = TValeurRegistre::ChaineExpansible(texte);
  } else if (AL.Consommer("multi:")) {
    std::vector<String> textes;
    size_t total = 0;
    while (!AL.Fini()) {
      if (!textes.empty() && !AL.Consommer(",")) return false;
      // An empty text is refused because MultiChaine would take it as the end of the list and lose
      // the texts after it.
      if (!AL.Texte(texte, kTailleMaxDonneesValeur / 2) || texte.empty()) return false;
      // The extra unit is the terminator each text takes in the stored data.
      total += texte.size() + 1;
      if (total > kTailleMaxDonneesValeur / 2) return false;
      textes.push_back(texte);
    }
    AV = TValeurRegistre::MultiChaine(textes);
  } else if (AL.Consommer("dword:")) {
    uint64_t n;
    if (!AL.Hexa(1, 8, n)) return false;
    AV = TValeurRegistre::Entier32(static_cast<uint32_t>(n));
  } else if (AL.Consommer("qword:")) {
    uint64_t n;
    if (!AL.Hexa(1, 16, n)) return false;
    AV = TValeurRegistre::Entier64(n);
  } else if (AL.Consommer("hex:")) {
    TBytes b;
    if (!AL.Octets(b)) return false;
    AV = TValeurRegistre::Binaire(std::move(b));
  } else if (AL.Consommer("hex(")) {
    uint64_t type;
    TBytes b;
    if (!AL.Hexa(1, 8, type) || !AL.Consommer("):") || !AL.Octets(b)) return false;
    // String types given in hexadecimal are made canonical too, so they are written back in their
    // quoted form.
    AV = TValeurRegistre::DepuisOctets(static_cast<uint32_t>(type), b.data(), b.size());
  } else {
    if (!AL.Texte(texte, kTailleMaxDonneesValeur / 2)) return false;
    AV = TValeurRegistre::Chaine(texte);
  }
  // Anything left after the data makes the line invalid.
  return AL.Fini();
}

// The carriage return is trimmed at the end so that files with CR LF line ends read the same.
std::string_view SansBlancs(std::string_view AS) {
  while (!AS.empty() && (AS.front() == ' ' || AS.front() == '\t')) AS.remove_prefix(1);
  while (!AS.empty() && (AS.back() == ' ' || AS.back() == '\t' || AS.back() == '\r')) AS.remove_suffix(1);
  return AS;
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
    // Writes the stored spelling, not the folded index. The root appears as [], which reads back
    // as the empty path.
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

TRucheRegistre::ResultatLecture TRucheRegistre::DepuisTexte(std::string_view ATexte, TRucheRegistre& ARuche,
                                                            std::string* AErreur) {
  ARuche.FCles.clear();
  auto echec = [&](size_t ALigne, const char* ARaison) {
    ARuche.FCles.clear();
    if (AErreur) *AErreur = "ligne " + std::to_string(ALigne) + " : " + ARaison;
    return ResultatLecture::Corrompue;
  };
  if (ATexte.size() > kTailleMaxFichierRuche) return echec(0, "fichier trop grand");
  if (ATexte.substr(0, 3) == "\xEF\xBB\xBF") ATexte.remove_prefix(3);

  bool enteteLue = false;
  String cheminCourant;
  bool dansCle = false;
  size_t numero = 0;
  while (!ATexte.empty()) {
    ++numero;
    size_t fin = ATexte.find('\n');
    std::string_view ligne = SansBlancs(ATexte.substr(0, fin));
    ATexte.remove_prefix(fin == std::string_view::npos ? ATexte.size() : fin + 1);
    // Skipped lines are already counted, so error messages give the line's real place in the file.
    // They may also come before the header.
    if (ligne.empty() || ligne.front() == ';' || ligne.front() == '#') continue;

    if (!enteteLue) {
      Lecteur l(ligne);
      uint64_t version;
      if (!l.Consommer(kEntete) || !l.Consommer(" ")) return echec(numero, "en-tête attendu");
      l.SauterBlancs();
      if (!l.Decimal(version) || !l.Fini() || version == 0) return echec(numero, "version illisible");
      // A higher version number is reported apart from corruption, so the caller can tell a newer
      // format from a damaged file.
      if (version > static_cast<uint64_t>(kVersion)) {
        ARuche.FCles.clear();
        if (AErreur) *AErreur = "version " + std::string(ligne.substr(kEntete.size() + 1));
        return ResultatLecture::VersionInconnue;
      }
      enteteLue = true;
      continue;
    }

    if (ligne.front() == '[') {
      // This also refuses a lone "[", so the subtraction of 2 below cannot go under zero.
      if (ligne.back() != ']') return echec(numero, "clé mal formée");
      String chemin;
      if (!Lecteur::Utf8Strict(ligne.substr(1, ligne.size() - 2), chemin))
        return echec(numero, "UTF-8 invalide");
      // A key listed twice is simply reopened: its earlier values stay and the following lines add
      // to them.
      if (ARuche.CreerCle(chemin) != 0) return echec(numero, "chemin de clé invalide");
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
    // When a name is repeated within a key, the last line wins.
    if (ARuche.EcrireValeur(cheminCourant, nom, std::move(valeur)) != 0) return echec(numero, "valeur invalide");
  }
  return ResultatLecture::Lue;
}

}  // namespace orv
