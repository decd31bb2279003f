#include "mail/ObjetMime.h"

#include "foundation/containers/TableauPartage.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Chaine.h"
#include "mail/EncodageEnteteMime.h"

namespace orv {

namespace {

constexpr StringView kFinDeLigne = u"\r\n";
constexpr size_t kColonnesBase64 = 76;

// A header line cut after the ";" of every "; " not preceded by a space (one
// within the first two characters is always cut); each continuation starts
// with a tab. Header values come from users, users lists and imports: a line
// break or another control character in one would end the line there and
// start a header (or the body) of the sender's choosing, so each becomes a
// space; the tab stays.
void Plier(StringView AEntete, std::vector<String>& ALignes) {
  String texte(AEntete);
  for (char16_t& c : texte)
    if (c < u' ' && c != u'\t') c = u' ';
  const StringView entete = texte;
  size_t debut = 0;
  auto ajouter = [&](size_t AFin) {
    String ligne = debut == 0 ? String() : String(u"\t");
    ligne += entete.substr(debut, AFin - debut);
    ALignes.push_back(std::move(ligne));
  };
  for (size_t i = entete.find(u"; "); i != StringView::npos; i = entete.find(u"; ", i + 1)) {
    if (i >= 2 && entete[i - 1] == u' ') continue;
    ajouter(i + 1);
    debut = i + 2;
  }
  ajouter(entete.size());
}

}  // namespace

TObjetMime::TObjetMime(StringView ATypeMedia, StringView ACodage) {
  AjouterEntete(String(u"Content-Type: ") + String(ATypeMedia));
  if (!ACodage.empty()) AjouterEntete(String(u"Content-Transfer-Encoding: ") + String(ACodage));
}

TObjetMime::~TObjetMime() { Vider(); }

void TObjetMime::AjouterEntete(StringView AEntete) { FEntetes.Ajouter(String(AEntete)); }

TObjetMime& TObjetMime::AjouterSection(StringView ATypeMedia, StringView ACodage) {
  return *FSections.emplace_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
}

void TObjetMime::Vider() { FSections.clear(); }

TObjetMime& TObjetMime::GetSection(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= NombreSections()) ErreurEtendue();
  return *FSections[static_cast<size_t>(AIndice)];
}

String TObjetMime::EncoderEnBase64(std::span<const uint8_t> AContenu) {
  String texte = EncoderBase64(AContenu, kColonnesBase64);
  // The encoder ends no line; here every full line ends with CR LF, the last one too.
  if (!texte.empty() && AContenu.size() % (kColonnesBase64 / 4 * 3) == 0) texte += kFinDeLigne;
  return texte;
}

String TObjetMime::EnChaine(std::span<const String> AEntetesSuplementaires, bool AConteneur) const {
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaine(AEntetesSuplementaires, AConteneur);

  std::vector<String> lignes;
  if (AConteneur) lignes.emplace_back(u"MIME-Version: 1.0");
  for (const String& entete : FEntetes) Plier(entete, lignes);
  for (const String& entete : AEntetesSuplementaires) Plier(entete, lignes);

  String texte;
  for (const String& ligne : lignes) {
    texte += TEncodageEnteteMime::EncoderEntete(ligne, false);
    texte += kFinDeLigne;
  }
  if (FSections.empty()) {
    texte += kFinDeLigne;
    texte += Rogner(FContenu);
    texte += kFinDeLigne;
    return texte;
  }
  if (AConteneur) {
    texte += kFinDeLigne;
    texte += u"This is a multi-part message in MIME format.";
    texte += kFinDeLigne;
  }
  for (const auto& section : FSections) {
    texte += kFinDeLigne;
    texte += u"--";
    texte += FSeparateur;
    texte += kFinDeLigne;
    texte += section->EnChaine({}, false);
  }
  texte += kFinDeLigne;
  texte += u"--";
  texte += FSeparateur;
  texte += u"--";
  texte += kFinDeLigne;
  return texte;
}

}  // namespace orv
