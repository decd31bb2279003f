/*
 * Builds an HTML mail as a tree of MIME sections and writes out its header lines and content. The
 * constructor lays out the body, the setters and AjouterPieceJointe fill the tree and the
 * recipient lists, and EntetesEtContenu turns them into text. Finaliser must supply the date
 * before that last step. Header values pass through ValeurEntete, which keeps each on its own
 * line. Separate static helpers format dates and split a free-form e-mail field into named
 * addresses.
 */
#include "mail/CourrierHtml.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/text/Chaine.h"
#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "mail/Chaines_Messagerie.h"
#include "mail/EncodageEnteteMime.h"
#include "mail/OutilsAdresseMail.h"
#include "mail/ParametresSmtp.h"
#include "platform/rtl/DateTimeChrono.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView kTypeParDefaut = u"application/octet-stream";

// Content types by extension, compared exactly (case included).
constexpr std::pair<StringView, StringView> kTypesParExtension[]{
    {u"txt", u"text/plain"},
    {u"htm", u"text/html"},
    {u"html", u"text/html"},
    {u"css", u"text/css"},
    {u"png", u"image/png"},
    {u"gif", u"image/gif"},
    {u"jpg", u"image/jpeg"},
    {u"jpeg", u"image/jpeg"},
    {u"bmp", u"image/bmp"},
    {u"tif", u"image/tiff"},
    {u"bz2", u"application/x-bzip"},
    {u"gz", u"application/x-gzip"},
    {u"tar", u"application/x-tar"},
    {u"zip", u"application/zip"},
    {u"aif", u"audio/aiff"},
    {u"aiff", u"audio/aiff"},
    {u"mid", u"audio/mid"},
    {u"midi", u"audio/mid"},
    {u"mp3", u"audio/mpeg"},
    {u"ogg", u"audio/ogg"},
    {u"wav", u"audio/wav"},
    {u"wma", u"audio/x-ms-wma"},
    {u"asf", u"video/x-ms-asf"},
    {u"asx", u"video/x-ms-asf"},
    {u"avi", u"video/avi"},
    {u"mpg", u"video/mpeg"},
    {u"mpeg", u"video/mpeg"},
    {u"wmv", u"video/x-ms-wmv"},
    {u"wmx", u"video/x-ms-wmx"},
    {u"xml", u"application/xml"},
    {u"xsl", u"application/xslt+xml"},
    {u"doc", u"application/msword"},
    {u"rtf", u"application/msword"},
    {u"xls", u"application/excel"},
    {u"pps", u"application/vnd.ms-powerpoint"},
    {u"ppt", u"application/vnd.ms-powerpoint"},
    {u"pdf", u"application/pdf"},
    {u"ai", u"application/postscript"},
    {u"eps", u"application/postscript"},
    {u"psd", u"image/psd"},
    {u"swf", u"application/x-shockwave-flash"},
    {u"ra", u"audio/vnd.rn-realaudio"},
    {u"ram", u"audio/x-pn-realaudio"},
    {u"rm", u"application/vnd.rn-realmedia"},
    {u"rv", u"video/vnd.rn-realvideo"},
    {u"exe", u"application/x-msdownload"},
};

// Linear search that returns the first match. The comparison is exact, so "pdf" gives
// application/pdf while "PDF" or an empty extension gets the default type.
StringView TypeContenu(StringView AExtension) {
  for (const auto& [extension, type] : kTypesParExtension)
    if (extension == AExtension) return type;
  return kTypeParDefaut;
}

// Fixed English names, because the date format of mail headers does not follow the user's
// language. Both tables start at index 0, hence the "- 1" where they are read.
constexpr std::array<StringView, 7> kJours{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr std::array<StringView, 12> kMois{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// A header value as it may enter a line: every control character (CR, LF, the
// tab and the others below the space, DEL) becomes a space. Valid values pass
// unchanged.
String ValeurEntete(StringView AValeur) {
  String valeur(AValeur);
  // A CR or LF left in a value would end its header line early and turn the rest into another
  // header or into the body.
  for (char16_t& c : valeur)
    if (c < u' ' || c == 0x7F) c = u' ';
  return valeur;
}

// The header form of a recipient or sender, its name encoded with paired quotes.
String FormeEntete(const TypeNomEtAdresseEMail& ANomEtAdresse) {
  return TEncodageEnteteMime::EncoderEntete(ValeurEntete(static_cast<String>(ANomEtAdresse)), true);
}

// "TO: a," TAB "b," TAB "c": one line per address, the first with the label.
void AjouterLignesDestinataires(StringView ALibelle, const TypeNomsEtAdressesEMail& AListe,
                                std::vector<String>& ALignes) {
  // A line that starts with a tab continues the header above it, so the whole list stays one
  // header field. An empty list adds no line, not even the label.
  for (size_t i = 0; i < AListe.size(); ++i) {
    String ligne = i == 0 ? String(ALibelle) + u": " : String(u"\t");
    ligne += FormeEntete(AListe[i]);
    if (i + 1 < AListe.size()) ligne += u',';
    ALignes.push_back(std::move(ligne));
  }
}

// Appends the address only if it is well formed; on false the list is left as it was.
bool RetenirAdresse(StringView AAdresse, std::vector<String>& AAdresses) {
  if (!TOutilsAdresseMail::EstCorrectementFormee(AAdresse)) return false;
  AAdresses.emplace_back(AAdresse);
  return true;
}

// The addresses of the field, in order; false when it is malformed.
bool LireAdresses(StringView AEmail, std::vector<String>& AAdresses) {
  // With A and B as well-formed addresses, "X, Y"<A>;B is read like this: the quoted text is
  // skipped along with its comma, ">" stores A and clears the buffer, ";" finds the buffer empty
  // and stores nothing, and the end of the field stores B.
  bool entreGuillemets = false;
  bool entreChevrons = false;
  String tampon;
  for (const char16_t c : AEmail) {
    if (c == u'"') {
      if (entreChevrons) return false;
      entreGuillemets = !entreGuillemets;
    } else if (entreGuillemets) {
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (entreChevrons) return false;
      // Blank pieces are skipped, so doubled or trailing separators are accepted. A piece that is
      // not blank must be a well-formed address, or the whole field is refused.
      const StringView adresse = Rogner(tampon);
      if (!adresse.empty() && !RetenirAdresse(adresse, AAdresses)) return false;
      tampon.clear();
    } else if (c == u'<') {
      if (entreChevrons) return false;
      entreChevrons = true;  // what came before stays in the buffer
    } else if (c == u'>') {
      if (!entreChevrons || !RetenirAdresse(tampon, AAdresses)) return false;
      tampon.clear();
      entreChevrons = false;
    } else {
      tampon += c;
    }
  }
  // A quote or chevron still open at the end makes the field malformed.
  if (entreGuillemets || entreChevrons) return false;
  // The last address has no separator after it and is still in the buffer. An empty field succeeds
  // with no address.
  const StringView adresse = Rogner(tampon);
  return adresse.empty() || RetenirAdresse(adresse, AAdresses);
}

}  // namespace

// Nests the sections: multipart/mixed outside, multipart/related inside it for the body, and the
// HTML text innermost. Attachments are added later to the outer level, beside the body.
TCourrierHtml::TCourrierHtml(StringView ASeparateur)
    : TObjetMime(Format(u"multipart/mixed; boundary=\"%s\"", {ASeparateur}), u"") {
  SetSeparateur(ASeparateur);
  SetReduireSiUneSeuleSection(true);
  // The inner multipart needs a boundary different from the outer one, or a reader could not tell
  // which level a delimiter closes.
  const String separateurCorps = String(ASeparateur) + u"_Corps";
  TObjetMime& corps = AjouterSection(
      Format(u"multipart/related; type=\"%0:s\"; boundary=\"%1:s\"", {u"text/html", separateurCorps}), u"");
  corps.SetSeparateur(separateurCorps);
  corps.SetReduireSiUneSeuleSection(true);
  // Declared as 7-bit ASCII, which holds only because SetContenuHtml replaces the other
  // characters.
  corps.AjouterSection(u"text/html; charset=\"us-ascii\"", u"7bit");
}

void TCourrierHtml::AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse,
                                               TypeGenreDestinataireEMail AGenre) {
  FDestinataires[AGenre].push_back(ANomEtAdresse);
}

void TCourrierHtml::AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses,
                                                TypeGenreDestinataireEMail AGenre) {
  TypeNomsEtAdressesEMail& liste = FDestinataires[AGenre];
  liste.insert(liste.end(), ANomsEtAdresses.begin(), ANomsEtAdresses.end());
}

void TCourrierHtml::AjouterEntetePersonnalise(StringView AEntete) { FEntetesSup.Ajouter(String(AEntete)); }

// Characters outside ASCII, such as "é", become HTML entities, so the text fits the charset
// declared by the constructor and still displays the same.
void TCourrierHtml::SetContenuHtml(StringView AContenu) {
  SectionHtml().SetContenu(
      RemplacerCaracteresNonEncodablesParEntites(AContenu, TEncoding::ASCII(), TEntitesHtmlParDefaut::GetEntites()));
}

// Decodes the entities of the stored text, so an "é" replaced by SetContenuHtml reads as "é"
// again.
String TCourrierHtml::ContenuHtml() const {
  return DecoderEntitesSgml(SectionHtml().Contenu(), TEntitesHtmlParDefaut::GetEntites(), true);
}

String TCourrierHtml::FinHTML() { return u"  </body>\r\n</html>"; }

// Adds the file as a base64 section and returns that section, so the caller can complete it. The
// content type comes from the name as given, before its conversion to ASCII.
TObjetMime& TCourrierHtml::AjouterPieceJointe(std::span<const uint8_t> APieceJointe, StringView ANomPieceJointe) {
  const StringView type = TypeContenu(ExtraireExtension(ANomPieceJointe));
  // The ASCII form keeps the control characters: they would break the three lines the name enters.
  const String nom = ValeurEntete(ConvertirEnNomFichierAsciiSansEspace(ANomPieceJointe));
  TObjetMime& piece = AjouterSection(String(type) + u"; " + Format(u"name=\"%s\"", {nom}), u"base64");
  piece.AjouterEntete(Format(u"Content-Description: %s", {nom}));
  piece.AjouterEntete(Format(u"Content-Disposition: attachment; filename=\"%s\"", {nom}));
  // An empty file still gets its section and headers, and the mail still counts as having an
  // attachment; only the content is left unset.
  if (!APieceJointe.empty()) piece.SetContenu(EncoderEnBase64(APieceJointe));
  FAvecAttachement = true;
  return piece;
}

String TCourrierHtml::EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const {
  std::vector<String> lignes;
  lignes.push_back(u"From: " + FormeEntete(AInfoExpediteur.NomEtAdresse));
  // Written only when a reply address is set, as Convertir does when it sends under another
  // identity.
  if (!AInfoExpediteur.AdresseReponse.empty())
    lignes.push_back(u"Reply-To: " + ValeurEntete(AInfoExpediteur.AdresseReponse));
  if (!FDeLaPartDe.empty()) lignes.push_back(u"Sender: " + ValeurEntete(FDeLaPartDe));
  // Only the direct and copy lists are written. A recipient filed under any other kind gets no
  // header line here and is known only through Destinataires.
  AjouterLignesDestinataires(u"TO", FDestinataires[gdeDirect], lignes);
  AjouterLignesDestinataires(u"CC", FDestinataires[gdeEnCopie], lignes);
  lignes.push_back(u"Subject: " + ValeurEntete(FObjet));
  lignes.push_back(u"Date: " + ValeurEntete(FDateRfc822));
  lignes.push_back(u"X-Mailer: " + ValeurEntete(FNomMailer));
  lignes.push_back(u"Message-ID: <" + ValeurEntete(FIdentifiant) + u">");
  // Each custom header is cleaned as a whole, so one entry cannot spread over several lines.
  for (const String& entete : FEntetesSup) lignes.push_back(ValeurEntete(entete));
  return EnChaine(lignes, true);
}

void TCourrierHtml::Finaliser(StringView ADateRfc822) { FDateRfc822 = String(ADateRfc822); }

String TCourrierHtml::GetDateRfc822() { return FormaterDateRfc822(std::chrono::system_clock::now()); }

// Writes the local time followed by its offset from UTC. The two conversions differ by a fraction
// of a day, which times 24 * 60 gives minutes: one hour ahead is 1/24 of a day, so 60. Rounding
// matters because the floating-point result may fall just under the whole minute.
String TCourrierHtml::FormaterDateRfc822(std::chrono::system_clock::time_point AInstant) {
  // Drops the fraction of a second first, so that both conversions start from the same whole
  // second.
  const std::chrono::system_clock::time_point seconde = std::chrono::floor<std::chrono::seconds>(AInstant);
  const TDateTime local = TimePointEnDateTime(seconde, false);
  // The offset of the zone at that instant, in minutes east of UTC (the opposite of the zone's bias).
  const auto decalage = static_cast<int64_t>(std::lround((local - TimePointEnDateTime(seconde, true)) * 24 * 60));
  int annee, mois, jour, heure, minute, sec, ms;
  DecodeDateTime(local, annee, mois, jour, heure, minute, sec, ms);
  // DayOfWeek counts from 1 for Sunday, so subtracting 1 gives the index of "Sun" in kJours.
  String texte = Format(u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
                        {kJours[static_cast<size_t>(DayOfWeek(local) - 1)], jour, kMois[static_cast<size_t>(mois - 1)],
                         annee, heure, minute, sec});
  texte += decalage >= 0 ? u" +" : u" -";
  // The sign is already written, so the digits come from the absolute value: -210 minutes gives
  // 210 / 60 = 3 and 210 % 60 = 30, hence "-0330". A zero offset is written "+0000".
  const int64_t absolu = decalage >= 0 ? decalage : -decalage;
  return texte + Format(u"%0:.2d%1:.2d", {absolu / 60, absolu % 60});
}

// Cuts at the first dot, not the last: "a.tar.gz" gives "tar.gz". A name without a dot gives an
// empty string.
String TCourrierHtml::ExtraireExtension(StringView ANomCompletFichier) {
  const size_t point = ANomCompletFichier.find(u'.');
  return point == StringView::npos ? String() : String(ANomCompletFichier.substr(point + 1));
}

// Gives every address of the field the same display name, made of the trimmed first and last names
// with a space only when both are present. With both blank, the name is empty.
bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom, StringView AEmail,
                                                     TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  ANomsEtAdresses.clear();
  const StringView prenom = Rogner(APrenom), nom = Rogner(ANom);
  String nomAffiche(prenom);
  if (!prenom.empty() && !nom.empty()) nomAffiche += u' ';
  nomAffiche += nom;
  std::vector<String> adresses;
  // Addresses read before an error stay in this local list, so on false the caller's list is empty
  // rather than partly filled.
  if (!LireAdresses(AEmail, adresses)) return false;
  for (const String& adresse : adresses) ANomsEtAdresses.push_back(TypeNomEtAdresseEMail::Create(nomAffiche, adresse));
  return true;
}

// Same reading as the Try form, but a malformed field throws an Exception whose message quotes the
// field. A blank field does not throw and returns an empty list.
TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                                                     StringView AEmail) {
  TypeNomsEtAdressesEMail nomsEtAdresses;
  if (!TryConstruireNomsEtAdressesEMail(APrenom, ANom, AEmail, nomsEtAdresses))
    throw Exception(Format(RS_AdresseEMailMalFormee, {AEmail}));
  return nomsEtAdresses;
}

}  // namespace orv
