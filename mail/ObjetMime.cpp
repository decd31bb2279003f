#include "mail/ObjetMime.h"

#include "foundation/containers/TableauPartage.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Chaine.h"
#include "mail/EncodageEnteteMime.h"

namespace orv {

namespace {

constexpr StringView kFinDeLigne = u"\r\n";
constexpr size_t kColonnesBase64 = 76;
// The longest line a mail may hold without its CR LF; servers refuse the whole mail beyond it.
constexpr size_t kOctetsMaxLigneCourrier = 998;
// The length beyond which a header line is folded, and that of one encoded word.
constexpr size_t kColonnesMaxEntete = 78;
constexpr StringView kEnteteCodage = u"Content-Transfer-Encoding: ";

size_t OctetsUtf8(char16_t AC) { return AC < 0x80 ? 1 : AC < 0x800 ? 2 : (AC >= 0xD800 && AC < 0xE000) ? 2 : 3; }

// Whether a line of the content is longer than a mail line may be (a line that starts with a dot
// gets one more in transit).
bool LigneTropLongue(StringView AContenu) {
  size_t octets = 0;
  bool point = false;
  for (size_t i = 0; i < AContenu.size(); ++i) {
    if (AContenu[i] == u'\r' && i + 1 < AContenu.size() && AContenu[i + 1] == u'\n') {
      octets = 0;
      ++i;
      point = i + 1 < AContenu.size() && AContenu[i + 1] == u'.';
      continue;
    }
    if (i == 0) point = AContenu[0] == u'.';
    octets += OctetsUtf8(AContenu[i]);
    if (octets + (point ? 1 : 0) > kOctetsMaxLigneCourrier) return true;
  }
  return false;
}

// The content in quoted-printable (RFC 2045 §6.7): CR LF pairs stay line breaks, every other line
// is cut at 76 characters, characters beyond ASCII go as their UTF-8 bytes.
String EncoderQuotedPrintable(StringView AContenu) {
  static constexpr char16_t kHexa[] = u"0123456789ABCDEF";
  String sortie;
  sortie.reserve(AContenu.size() + AContenu.size() / 8);
  size_t colonne = 0;
  String morceau;
  auto ajouter = [&] {
    if (colonne + morceau.size() > 75) {
      sortie += u"=\r\n";
      colonne = 0;
    }
    sortie += morceau;
    colonne += morceau.size();
  };
  auto octet = [&](uint8_t AOctet) {
    morceau += u'=';
    morceau += kHexa[AOctet >> 4];
    morceau += kHexa[AOctet & 15];
  };
  for (size_t i = 0; i < AContenu.size(); ++i) {
    const char16_t c = AContenu[i];
    const bool finLigne =
        i + 1 == AContenu.size() || (AContenu[i + 1] == u'\r' && i + 2 < AContenu.size() && AContenu[i + 2] == u'\n');
    if (c == u'\r' && i + 1 < AContenu.size() && AContenu[i + 1] == u'\n') {
      sortie += kFinDeLigne;
      colonne = 0;
      ++i;
      continue;
    }
    morceau.clear();
    if ((c > u' ' && c < 127 && c != u'=') || ((c == u' ' || c == u'\t') && !finLigne)) {
      morceau += c;
    } else if (c < 128) {
      octet(static_cast<uint8_t>(c));
    } else {
      const size_t longueur = (c >= 0xD800 && c < 0xDC00 && i + 1 < AContenu.size()) ? 2 : 1;
      for (const char b : UTF8Encode(AContenu.substr(i, longueur))) octet(static_cast<uint8_t>(b));
      i += longueur - 1;
    }
    ajouter();
  }
  return sortie;
}

// A header line longer than 78 characters cut before blanks (after its name and the first word of
// its value), each piece as long as it may be; a line without such a blank stays whole.
String PlierLongueur(String ALigne) {
  if (ALigne.size() <= kColonnesMaxEntete) return ALigne;
  const size_t deuxPoints = ALigne.find(u':');
  size_t debut = 0;
  String sortie;
  while (ALigne.size() - debut > kColonnesMaxEntete) {
    size_t coupure = String::npos;
    // A first line keeps its name and the start of its value (a value that starts on the next line
    // reads back with a blank in front).
    const bool nomEnTete = debut == 0 && deuxPoints != String::npos && ALigne[0] != u' ' && ALigne[0] != u'\t';
    const size_t premier = nomEnTete ? deuxPoints + 2 : debut + 1;
    for (size_t p = premier; p < ALigne.size() && (p - debut <= kColonnesMaxEntete || coupure == String::npos); ++p)
      if (ALigne[p] == u' ' || ALigne[p] == u'\t') coupure = p;
    if (coupure == String::npos) break;
    sortie.append(ALigne, debut, coupure - debut);
    sortie += kFinDeLigne;
    debut = coupure;
  }
  sortie.append(ALigne, debut);
  return sortie;
}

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

  // A text whose lines are too long for a mail goes in quoted-printable instead (the other parts
  // are unchanged); base64 lines never are.
  const StringView contenu = Rogner(FContenu);
  bool quotedPrintable = false;
  if (FSections.empty() && LigneTropLongue(contenu)) {
    quotedPrintable = true;
    for (const String& entete : FEntetes)
      if (StringView(entete).starts_with(kEnteteCodage)) {
        const StringView codage = StringView(entete).substr(kEnteteCodage.size());
        quotedPrintable = codage == u"7bit" || codage == u"8bit";
      }
  }

  std::vector<String> lignes;
  if (AConteneur) lignes.emplace_back(u"MIME-Version: 1.0");
  bool codageEcrit = false;
  for (const String& entete : FEntetes) {
    if (quotedPrintable && StringView(entete).starts_with(kEnteteCodage)) {
      Plier(String(kEnteteCodage) + u"quoted-printable", lignes);
      codageEcrit = true;
    } else {
      Plier(entete, lignes);
    }
  }
  if (quotedPrintable && !codageEcrit) lignes.push_back(String(kEnteteCodage) + u"quoted-printable");
  for (const String& entete : AEntetesSuplementaires) Plier(entete, lignes);

  String texte;
  for (const String& ligne : lignes) {
    texte += PlierLongueur(TEncodageEnteteMime::EncoderEntete(ligne, false));
    texte += kFinDeLigne;
  }
  if (FSections.empty()) {
    texte += kFinDeLigne;
    texte += quotedPrintable ? EncoderQuotedPrintable(contenu) : String(contenu);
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
