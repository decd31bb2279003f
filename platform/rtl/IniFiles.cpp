#include "platform/rtl/IniFiles.h"

#include <fstream>
#include <iterator>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"

namespace orv {

namespace {

// Beyond this size the file is not an INI file of ours; it is read as empty.
constexpr std::streamoff kTailleMaxIni = 16 << 20;

StringView SansBlancs(StringView s) {
  size_t debut = 0;
  size_t fin = s.size();
  while (debut < fin && (s[debut] == u' ' || s[debut] == u'\t')) ++debut;
  while (fin > debut && (s[fin - 1] == u' ' || s[fin - 1] == u'\t')) --fin;
  return s.substr(debut, fin - debut);
}

bool MemeNom(StringView a, StringView b) {
  return a.size() == b.size() && MajusculesInvariant(a) == MajusculesInvariant(b);
}

}  // namespace

TMemIniFile::TMemIniFile(const String& aNomFichier, const TEncoding* aEncodage) {
  std::ifstream f(UTF8Encode(aNomFichier), std::ios::binary);
  if (!f) return;
  f.seekg(0, std::ios::end);
  const std::streamoff taille = f.tellg();
  if (taille <= 0 || taille > kTailleMaxIni) return;
  f.seekg(0);
  TBytes octets(static_cast<size_t>(taille));
  if (!f.read(reinterpret_cast<char*>(octets.data()), taille)) return;
  const TEncoding* encodage = aEncodage ? aEncodage : &TEncoding::UTF8();
  const int marque = TEncoding::DetecterBOM(octets, encodage);
  Analyser(encodage->GetString(std::span<const uint8_t>(octets).subspan(static_cast<size_t>(marque))));
}

TMemIniFile TMemIniFile::DepuisTexte(StringView aTexte) {
  TMemIniFile ini;
  ini.Analyser(aTexte);
  return ini;
}

void TMemIniFile::Analyser(StringView aTexte) {
  Section* courante = nullptr;
  size_t debut = 0;
  while (debut <= aTexte.size()) {
    size_t fin = aTexte.find_first_of(u"\r\n", debut);
    if (fin == StringView::npos) fin = aTexte.size();
    const StringView ligne = SansBlancs(aTexte.substr(debut, fin - debut));
    debut = fin + 1;
    if (ligne.empty() || ligne[0] == u';') continue;
    if (ligne[0] == u'[') {
      const size_t fermeture = ligne.find(u']');
      const StringView nom =
          SansBlancs(ligne.substr(1, fermeture == StringView::npos ? StringView::npos : fermeture - 1));
      courante = const_cast<Section*>(Trouver(nom));
      if (!courante) {
        FSections.push_back(Section{String(nom), {}});
        courante = &FSections.back();
      }
      continue;
    }
    // Lines before the first section belong to none and are ignored.
    if (!courante) continue;
    const size_t egal = ligne.find(u'=');
    if (egal == StringView::npos) continue;
    courante->Valeurs.emplace_back(String(SansBlancs(ligne.substr(0, egal))),
                                   String(SansBlancs(ligne.substr(egal + 1))));
  }
}

const TMemIniFile::Section* TMemIniFile::Trouver(StringView aSection) const {
  for (const Section& s : FSections)
    if (MemeNom(s.Nom, aSection)) return &s;
  return nullptr;
}

std::vector<String> TMemIniFile::ReadSections() const {
  std::vector<String> noms;
  noms.reserve(FSections.size());
  for (const Section& s : FSections) noms.push_back(s.Nom);
  return noms;
}

bool TMemIniFile::SectionExists(StringView aSection) const { return Trouver(aSection) != nullptr; }

String TMemIniFile::ReadString(StringView aSection, StringView aCle, StringView aDefaut) const {
  if (const Section* s = Trouver(aSection))
    for (const auto& [cle, valeur] : s->Valeurs)
      if (MemeNom(cle, aCle)) return valeur;
  return String(aDefaut);
}

}  // namespace orv
