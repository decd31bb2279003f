/*
 * Finds installed Hunspell dictionaries by language tag and checks words against them. A tag is
 * normalised into a file name and looked up in the folders kept at construction; the .aff and .dic
 * pair found is loaded into a checker that owns its engine. Words go to the engine as bytes in the
 * dictionary's encoding and suggestions are decoded from it, so a dictionary in an encoding other
 * than UTF-8 or Latin-1 gets no checker.
 */
#include "platform/win/CorrecteurSysteme.h"

#include <hunspell.hxx>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"

namespace orv {

namespace {

// A dictionary's encoding as its affix file names it: UTF-8, or the Latin-1
// of the older dictionaries.
enum class EncodageDictionnaire { Utf8, Latin1, Autre };

EncodageDictionnaire EncodageDe(const std::string& ANom) {
  if (ANom == "UTF-8" || ANom == "utf-8") return EncodageDictionnaire::Utf8;
  if (ANom == "ISO8859-1" || ANom == "ISO-8859-1") return EncodageDictionnaire::Latin1;
  return EncodageDictionnaire::Autre;
}

// The first line "SET <encoding>" of an affix file; ISO8859-1 without one, as
// the library reads it.
EncodageDictionnaire EncodageAffixes(const std::string& AChemin) {
  // Only the text of the file is read, which lets EstPrisEnCharge answer without loading an
  // engine. A file that cannot be opened counts as an unsupported encoding.
  std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(AChemin.c_str(), "rb"), &std::fclose);
  if (!f) return EncodageDictionnaire::Autre;
  char ligne[512];
  // The setting comes first in the files; a few hundred lines are enough to find it.
  for (int i = 0; i < 400 && std::fgets(ligne, sizeof ligne, f.get()); ++i) {
    std::string_view l(ligne);
    if (l.substr(0, 4) != "SET ") continue;
    l.remove_prefix(4);
    // fgets keeps the line end, and EncodageDe compares exact spellings: "SET UTF-8\r\n" has to be
    // cut down to "UTF-8" first.
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r' || l.back() == ' ' || l.back() == '\t'))
      l.remove_suffix(1);
    return EncodageDe(std::string(l));
  }
  return EncodageDictionnaire::Latin1;
}

// The file name of a tag's dictionary ("fr_FR" of "fr-FR" or "FR-FR"); empty
// for a name that is no tag.
std::string NomDictionnaire(StringView ATag) {
  if (ATag.empty() || ATag.size() > 35) return {};
  std::string nom;
  bool region = false;
  for (const char16_t c : ATag) {
    const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool chiffre = c >= u'0' && c <= u'9';
    if (c == u'-' || c == u'_') {
      // A leading or doubled separator is refused, so "-fr" and "fr--FR" give no name.
      if (nom.empty() || nom.back() == '_') return {};
      nom += '_';
      region = true;
    } else if (lettre || chiffre) {
      const char a = static_cast<char>(c);
      // The language in small letters, the region in capitals.
      nom += region ? static_cast<char>(std::toupper(static_cast<unsigned char>(a)))
                    : static_cast<char>(std::tolower(static_cast<unsigned char>(a)));
    } else {
      return {};
    }
  }
  // A trailing separator is refused too. nom is not empty here: ATag had at least one character,
  // and each accepted one appended something.
  return nom.back() == '_' ? std::string() : nom;
}

}  // namespace

struct TVerificateurOrthographe::Impl {
  std::unique_ptr<::Hunspell> Moteur;
  EncodageDictionnaire Encodage;

  // False when the encoding cannot write the word.
  bool Encoder(StringView AMot, std::string& AOctets) const {
    if (Encodage == EncodageDictionnaire::Utf8) {
      AOctets = UTF8Encode(AMot);
      return true;
    }
    AOctets.clear();
    for (const char16_t c : AMot) {
      // Latin-1 bytes equal the first 256 code points: "é" (U+00E9) becomes E9, while "œ" (U+0153)
      // fails and may leave AOctets partly filled.
      if (c > 0xFF) return false;
      AOctets += static_cast<char>(c);
    }
    return true;
  }

  String Decoder(const std::string& AOctets) const {
    if (Encodage == EncodageDictionnaire::Utf8) return UTF8ToString(AOctets);
    String texte;
    // The step through unsigned char matters where char is signed: E9 would otherwise widen to
    // U+FFE9 instead of U+00E9.
    for (const char c : AOctets) texte += static_cast<char16_t>(static_cast<unsigned char>(c));
    return texte;
  }
};

TVerificateurOrthographe::TVerificateurOrthographe(std::unique_ptr<Impl> AImpl) : FImpl(std::move(AImpl)) {}

TVerificateurOrthographe::~TVerificateurOrthographe() = default;

bool TVerificateurOrthographe::EstCorrect(StringView AMot) const {
  std::string octets;
  return FImpl->Encoder(AMot, octets) && FImpl->Moteur->spell(octets);
}

std::vector<String> TVerificateurOrthographe::Suggerer(StringView AMot) const {
  std::vector<String> suggestions;
  std::string octets;
  if (!FImpl->Encoder(AMot, octets)) return suggestions;
  for (const std::string& s : FImpl->Moteur->suggest(octets)) suggestions.push_back(FImpl->Decoder(s));
  return suggestions;
}

void TVerificateurOrthographe::Ajouter(StringView AMot) {
  std::string octets;
  // A word that is empty or that the encoding cannot write is dropped without a report.
  if (FImpl->Encoder(AMot, octets) && !octets.empty()) FImpl->Moteur->add(octets);
}

TDictionnairesOrthographe::TDictionnairesOrthographe(std::vector<std::string> ADossiers) {
  if (ADossiers.empty()) {
    if (const char* chemins = std::getenv("DICPATH")) {
      std::string_view reste(chemins);
      while (!reste.empty()) {
        // Empty entries are skipped: "/a::/b" gives /a and /b. At the last entry find returns
        // npos, and the whole rest is consumed so that the loop ends.
        const size_t fin = reste.find(':');
        if (fin > 0) ADossiers.emplace_back(reste.substr(0, fin));
        reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
      }
    }
    ADossiers.emplace_back("/usr/share/hunspell");
  }
  for (std::string& d : ADossiers)
    if (DossierExiste(UTF8ToString(d))) FDossiers.push_back(std::move(d));
  if (FDossiers.empty())
    throw EOSError(u"Aucun dossier de dictionnaires orthographiques n'existe sur ce système", ENOENT);
}

std::string TDictionnairesOrthographe::Chemin(StringView ATag) const {
  const std::string nom = NomDictionnaire(ATag);
  if (nom.empty()) return {};
  for (const std::string& dossier : FDossiers) {
    const std::string base = dossier + "/" + nom;
    // Both files must sit in the same folder; the first folder holding the pair wins.
    if (FichierExiste(UTF8ToString(base + ".aff")) && FichierExiste(UTF8ToString(base + ".dic"))) return base;
  }
  return {};
}

bool TDictionnairesOrthographe::EstPrisEnCharge(StringView ATag) const {
  const std::string base = Chemin(ATag);
  return !base.empty() && EncodageAffixes(base + ".aff") != EncodageDictionnaire::Autre;
}

std::unique_ptr<TVerificateurOrthographe> TDictionnairesOrthographe::Creer(StringView ATag) const {
  const std::string base = Chemin(ATag);
  if (base.empty()) return nullptr;
  auto impl = std::make_unique<TVerificateurOrthographe::Impl>();
  impl->Moteur = std::make_unique<::Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
  // The loaded engine names its own encoding, and the words must be converted to that one. An
  // unsupported name discards the engine just built.
  impl->Encodage = EncodageDe(impl->Moteur->get_dict_encoding());
  if (impl->Encodage == EncodageDictionnaire::Autre) return nullptr;
  // make_unique cannot reach the private constructor; this class can, as a friend.
  return std::unique_ptr<TVerificateurOrthographe>(new TVerificateurOrthographe(std::move(impl)));
}

}  // namespace orv
