/*
 * Parses INI text into an in-memory list of sections, each holding its key and value pairs in file
 * order, and answers lookups from that list. The file constructor decodes the bytes and
 * DepuisTexte takes text directly; both fill the list through Analyser. Lookups scan it through
 * Trouver and MemeNom, so section and key names match whatever their case. A file that can't be
 * opened or read leaves the list empty.
 */
#include "platform/rtl/IniFiles.h"

#include <fstream>
#include <iterator>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"

namespace orv {

namespace {

// Beyond this size the file is not an INI file of ours; it is read as empty.
constexpr std::streamoff kTailleMaxIni = 16 << 20;

StringView SansBlancs(StringView AS) {
  size_t debut = 0;
  size_t fin = AS.size();
  while (debut < fin && (AS[debut] == u' ' || AS[debut] == u'\t')) ++debut;
  while (fin > debut && (AS[fin - 1] == u' ' || AS[fin - 1] == u'\t')) --fin;
  return AS.substr(debut, fin - debut);
}

bool MemeNom(StringView AA, StringView AB) {
  return AA.size() == AB.size() && MajusculesInvariant(AA) == MajusculesInvariant(AB);
}

}  // namespace

TMemIniFile::TMemIniFile(const String& ANomFichier, const TEncoding* AEncodage) {
  std::ifstream f(UTF8Encode(ANomFichier), std::ios::binary);
  if (!f) return;
  f.seekg(0, std::ios::end);
  const std::streamoff taille = f.tellg();
  // A failed tellg gives -1, which this test also catches before the size is used to allocate.
  if (taille <= 0 || taille > kTailleMaxIni) return;
  f.seekg(0);
  TBytes octets(static_cast<size_t>(taille));
  if (!f.read(reinterpret_cast<char*>(octets.data()), taille)) return;
  const TEncoding* encodage = AEncodage ? AEncodage : &TEncoding::UTF8();
  // The mark's bytes are skipped below; left in, they would precede a '[' on the first line and
  // hide that section.
  const int marque = TEncoding::DetecterBOM(octets, encodage);
  Analyser(encodage->GetString(std::span<const uint8_t>(octets).subspan(static_cast<size_t>(marque))));
}

TMemIniFile TMemIniFile::DepuisTexte(StringView ATexte) {
  TMemIniFile ini;
  ini.Analyser(ATexte);
  return ini;
}

void TMemIniFile::Analyser(StringView ATexte) {
  Section* courante = nullptr;
  size_t debut = 0;
  // For "[a]\r\nk=1" (8 characters) debut goes 0, 4, 5, 9: the CR LF pair yields one empty line,
  // skipped, and 9 ends the loop.
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(u"\r\n", debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView ligne = SansBlancs(ATexte.substr(debut, fin - debut));
    debut = fin + 1;
    if (ligne.empty() || ligne[0] == u';') continue;
    if (ligne[0] == u'[') {
      const size_t fermeture = ligne.find(u']');
      const StringView nom =
          SansBlancs(ligne.substr(1, fermeture == StringView::npos ? StringView::npos : fermeture - 1));
      // A repeated section name adds to the first one. The pointer is taken again after push_back,
      // which may move the sections.
      courante = const_cast<Section*>(Trouver(nom));
      if (!courante) {
        FSections.push_back(Section{String(nom), {}});
        courante = &FSections.back();
      }
      continue;
    }
    // Lines before the first section belong to none and are ignored.
    if (!courante) continue;
    // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c".
    const size_t egal = ligne.find(u'=');
    if (egal == StringView::npos) continue;
    courante->Valeurs.emplace_back(String(SansBlancs(ligne.substr(0, egal))),
                                   String(SansBlancs(ligne.substr(egal + 1))));
  }
}

const TMemIniFile::Section* TMemIniFile::Trouver(StringView ASection) const {
  for (const Section& s : FSections)
    if (MemeNom(s.Nom, ASection)) return &s;
  return nullptr;
}

std::vector<String> TMemIniFile::ReadSections() const {
  std::vector<String> noms;
  noms.reserve(FSections.size());
  for (const Section& s : FSections) noms.push_back(s.Nom);
  return noms;
}

bool TMemIniFile::SectionExists(StringView ASection) const { return Trouver(ASection) != nullptr; }

// The first of duplicate keys wins, and a key present with an empty value returns empty, not
// ADefaut.
String TMemIniFile::ReadString(StringView ASection, StringView ACle, StringView ADefaut) const {
  if (const Section* s = Trouver(ASection))
    for (const auto& [cle, valeur] : s->Valeurs)
      if (MemeNom(cle, ACle)) return valeur;
  return String(ADefaut);
}

}  // namespace orv
