/*
 * Turns authentication and each mail into lists of command tasks, each with the reply code it
 * expects. TTacheAuth and TTacheEnvoiCourriers build their lists inside GetTerminee, so that call
 * moves the work forward and is not a mere query. An error met there is kept in FErreurDifferee
 * and raised by the next TraiterMessage or GetMessageAEnvoyer. A refusal by the server during a
 * mail is reported against that mail and the session goes on, whereas a deferred error leaves the
 * task. FCourrierEnCours, FCourrierPret and FEchec together ensure that a mail taken from the
 * client gets a single outcome.
 */
#include "mail/smtp/TachesEnvoiSmtp.h"

#include <optional>
#include <string>

#include "foundation/text/Base64Ansi.h"
#include "mail/smtp/Chaines_ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Idna.h"

namespace orv {

namespace {

constexpr StringView kFinLigneEnvoiSmtp = u"\r\n";
// \001 (SOH) separates the fields of the OAuth answers.
constexpr StringView kFormatOauthBearer = u"n,a=%0:s,\001host=%1:s\001port=%2:d\001auth=Bearer %3:s\001\001";
// An octal escape takes at most three digits, so the "a" of "auth" stays a letter; written as
// \x01, it would be absorbed into the escape.
constexpr StringView kFormatXOAuth2 = u"user=%0:s\001auth=Bearer %1:s\001\001";

String CommandeEnvoiSmtp(StringView ACommande, StringView AArgument = {}) {
  String texte;
  texte.reserve(ACommande.size() + AArgument.size() + 2);
  texte.append(ACommande);
  texte.append(AArgument);
  texte.append(kFinLigneEnvoiSmtp);
  return texte;
}

String Base64Utf8EnvoiSmtp(StringView ATexte) {
  const std::string octets = UTF8Encode(ATexte);
  // The length is passed explicitly because the text may contain NUL characters, as the AUTH PLAIN
  // identity does.
  return EncoderBase64(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()));
}

// The error a GetTerminee met, raised once by the next call that may raise: the task lists also ask
// GetTerminee while they are being cancelled, where nothing may be raised.
void LeverErreurDiffereeEnvoiSmtp(std::optional<String>& AErreur) {
  if (!AErreur) return;
  const String message = std::move(*AErreur);
  // Moving the string out leaves the optional engaged; without the reset, the next call would
  // raise again.
  AErreur.reset();
  throw Exception(message);
}

bool EstAsciiEnvoiSmtp(StringView ATexte) {
  for (char16_t c : ATexte)
    if (c > 127) return false;
  return true;
}

Exception AdresseIncorrecteEnvoiSmtp(StringView AAdresse) {
  return Exception(Format(RS_AdresseEMailIncorrecte, {String(AAdresse)}));
}

// One half of an address, lower-cased, label by label in its ASCII form.
bool PartieAsciiEnvoiSmtp(StringView APartie, String& AAscii) {
  const String minuscules = MinusculesInvariant(APartie);
  String resultat;
  size_t debut = 0;
  // "Mail.Exemple.fr" is converted as "mail", "exemple" and "fr", with the dots put back between
  // them. The last label has no dot after it and ends the loop.
  for (;;) {
    const size_t point = minuscules.find(u'.', debut);
    const StringView etiquette =
        StringView(minuscules).substr(debut, point == String::npos ? String::npos : point - debut);
    String ascii;
    if (!EtiquetteIdnaEnAscii(etiquette, ascii)) return false;
    resultat += ascii;
    if (point == String::npos) break;
    resultat += u'.';
    debut = point + 1;
  }
  // Written only once all labels have been converted, so a failure leaves the caller's string
  // untouched.
  AAscii = std::move(resultat);
  return true;
}

}  // namespace

String FormaterAdresseSmtp(StringView AAdresse, bool AAvecSmtpUtf8) {
  String resultat = EcrireAdresseSmtp(AAdresse, AAvecSmtpUtf8);
  if (AAvecSmtpUtf8 && !EstAsciiEnvoiSmtp(AAdresse)) resultat += u" SMTPUTF8";
  return resultat;
}

String EcrireAdresseSmtp(StringView AAdresse, bool AAvecSmtpUtf8) {
  // Checked before anything is written: a CR or LF would end the command line early, and an angle
  // bracket would close or reopen the address.
  for (char16_t c : AAdresse)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'<' || c == u'>') throw AdresseIncorrecteEnvoiSmtp(AAdresse);
  String resultat(u"<");
  // The address is kept exactly as given here, case included, and is not required to contain an
  // "@".
  if (AAvecSmtpUtf8 || EstAsciiEnvoiSmtp(AAdresse)) {
    resultat += AAdresse;
    resultat += u'>';
    return resultat;
  }
  // The last "@" is the separator, since a quoted local part may contain one too.
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == StringView::npos) throw AdresseIncorrecteEnvoiSmtp(AAdresse);
  String local, domaine;
  if (!PartieAsciiEnvoiSmtp(AAdresse.substr(0, arobase), local) ||
      !PartieAsciiEnvoiSmtp(AAdresse.substr(arobase + 1), domaine))
    throw AdresseIncorrecteEnvoiSmtp(AAdresse);
  resultat += local;
  resultat += u'@';
  resultat += domaine;
  resultat += u'>';
  return resultat;
}

// ---------------------------------------------------------------------------------------------

bool TTacheAuth::GetTerminee() {
  // Asked first at each call: a true answer ends the task whatever the state of its sub-tasks.
  if (FClientSmtp.AjusterConfigDecouverte()) return true;
  // Unfinished while the error waits, so that the task stays current and gets the call that raises
  // it; a cancelled task ends without raising.
  if (FErreurDifferee) return FAnnulee;
  if (FSousTaches) return FSousTaches->GetTerminee();
  // Cancelled before its first turn: no sub-task is built, so no credential is encoded or sent.
  if (FAnnulee) return true;
  FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, true);
  try {
    // May raise, either on the choice of a method or on the encoding. The error is held back
    // because GetTerminee must not raise.
    AjouterSousTaches(FClientSmtp.ChoisirMethodeAuth());
  } catch (const Exception& e) {
    FErreurDifferee = e.Message();
  }
  return false;
}

void TTacheAuth::TraiterMessage(const String& ALigne) {
  LeverErreurDiffereeEnvoiSmtp(FErreurDifferee);
  if (FSousTaches) FSousTaches->TraiterMessage(ALigne);
}

String TTacheAuth::GetMessageAEnvoyer() {
  LeverErreurDiffereeEnvoiSmtp(FErreurDifferee);
  return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : String();
}

void TTacheAuth::Annuler(bool ADeconnexion) {
  FAnnulee = true;
  if (FSousTaches) FSousTaches->Annuler(ADeconnexion);
}

void TTacheAuth::AjouterSousTaches(TypeMethodeAuthSmtp AMethode) {
  const TypeConfigSmtp& config = FClientSmtp.ConfigSmtp();
  const String login = config.Identifiant.ValeurEnClair();
  auto ajouter = [&](const String& ACommande, StringView ACode) {
    FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, ACommande, ACode));
  };
  switch (AMethode) {
    case masPlain: {
      // Built with a count because a literal "\0" would give an empty string. Login "ana" and
      // password "pw" make NUL, ana, NUL, pw: 7 bytes, or 12 Base64 characters.
      String identite(1, u'\0');
      identite += login;
      identite += u'\0';
      identite += config.MotDePasse.ValeurEnClair();
      ajouter(CommandeEnvoiSmtp(u"AUTH PLAIN ", Base64Utf8EnvoiSmtp(identite)), u"235 ");
      break;
    }
    case masLogin:
      // Three exchanges: the command, then the login, then the password. Only the last expects
      // "235 ", the code of a successful authentication. The values go through EncoderBase64Ansi
      // here, not through UTF-8 as in the other methods.
      ajouter(CommandeEnvoiSmtp(u"AUTH LOGIN"), u"334 ");
      ajouter(CommandeEnvoiSmtp(EncoderBase64Ansi(login)), u"334 ");
      ajouter(CommandeEnvoiSmtp(EncoderBase64Ansi(config.MotDePasse.ValeurEnClair())), u"235 ");
      break;
    case masOauthBearer:
      // The token travels with the command itself, so a single reply settles the authentication.
      ajouter(
          CommandeEnvoiSmtp(u"AUTH OAUTHBEARER ",
                            Base64Utf8EnvoiSmtp(Format(
                                kFormatOauthBearer, {login, config.NomServeur, static_cast<int>(config.PortTcpServeur),
                                                     config.ConfigOAuth.JetonAcces.ValeurEnClair()}))),
          u"235 ");
      break;
    case masXOAuth2:
      ajouter(CommandeEnvoiSmtp(
                  u"AUTH XOAUTH2 ",
                  Base64Utf8EnvoiSmtp(Format(kFormatXOAuth2, {login, config.ConfigOAuth.JetonAcces.ValeurEnClair()}))),
              u"235 ");
      break;
  }
}

// ---------------------------------------------------------------------------------------------

TTacheMailFromRcptTo::TTacheMailFromRcptTo(TClientSmtp& AClientSmtp, const TypeCourrierSmtp& ACourrier)
    : TTacheClientSmtp(AClientSmtp), FSousTaches(AClientSmtp, true) {
  const bool utf8 = FClientSmtp.SupporteSmtpUtf8();
  const std::vector<String> destinataires = ACourrier.AdressesDestinataires();
  // SMTPUTF8 is a parameter of MAIL FROM: a server refuses it after RCPT TO, and needs it on MAIL
  // FROM as soon as one recipient is not ASCII.
  String expediteur = EcrireAdresseSmtp(ACourrier.Expediteur.Adresse, utf8);
  bool ascii = EstAsciiEnvoiSmtp(ACourrier.Expediteur.Adresse);
  for (const String& adresse : destinataires) ascii = ascii && EstAsciiEnvoiSmtp(adresse);
  if (utf8 && !ascii) expediteur += u" SMTPUTF8";
  FSousTaches.Ajouter(
      std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, CommandeEnvoiSmtp(u"MAIL FROM: ", expediteur), u"250 "));
  // One command per recipient, each needing its own "250 "; a refused recipient raises, and the
  // mail as a whole then counts as failed.
  for (const String& adresse : destinataires)
    FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
        FClientSmtp, CommandeEnvoiSmtp(u"RCPT TO: ", EcrireAdresseSmtp(adresse, utf8)), u"250 "));
}

// ---------------------------------------------------------------------------------------------

String TTacheEnvoiCourriers::DonneesTransparentes(StringView ADonnees) {
  String texte;
  texte.reserve(ADonnees.size() + ADonnees.size() / 64 + 4);
  // A line holding a single dot ends the data in SMTP, so a line that starts with a dot gets a
  // second one, which the server removes. The first line has no CR LF before it and is handled
  // apart.
  if (ADonnees.starts_with(u'.')) texte += u'.';
  for (size_t i = 0; i < ADonnees.size(); ++i) {
    texte += ADonnees[i];
    // Only a full CR LF starts a line: "a\r\n.b\r\n" becomes "a\r\n..b\r\n", followed by the final
    // dot.
    if (ADonnees[i] == u'\n' && i > 0 && ADonnees[i - 1] == u'\r' && i + 1 < ADonnees.size() && ADonnees[i + 1] == u'.')
      texte += u'.';
  }
  // The data must already end with CR LF, or this dot would not stand on a line of its own.
  texte += u".\r\n";
  return texte;
}

bool TTacheEnvoiCourriers::GetTerminee() {
  // The commands of the mail in progress could not be built: the session is ending, and the mail
  // is neither sent nor followed by another one until it is cancelled.
  if (FCourrierEnCours && !FCourrierPret) return false;
  bool terminee = true;
  if (FSousTaches) {
    terminee = FSousTaches->GetTerminee();
    // The list is over and nothing failed, so the last "250 " has come: the mail is reported
    // before FCourrier is overwritten by the next one.
    if (terminee && !FAnnulee && !FEchec && FCourrierEnCours) {
      FCourrierEnCours = false;
      FClientSmtp.SignalerSuccesCourrier(FCourrier);
    }
  } else if (!FAnnulee) {
    FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, false);
  }
  // CourrierSuivant stays last in the test because it takes a mail from the client: asked while
  // commands are pending or after a cancellation, it would replace FCourrier too early.
  if (!terminee || FAnnulee || !FClientSmtp.CourrierSuivant(FCourrier)) return terminee;
  FCourrierEnCours = true;
  FCourrierPret = false;
  // After a failure the server may still hold the sender and recipients of the previous mail; RSET
  // clears them. It goes out only when another mail follows.
  if (FEchec) {
    FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"RSET\r\n", u"250 "));
    FEchec = false;
  }
  try {
    // The constructor raises on an address it cannot write. FCourrierPret then stays false, which
    // keeps the mail from being taken for a sent one.
    FSousTaches->Ajouter(std::make_unique<TTacheMailFromRcptTo>(FClientSmtp, FCourrier));
  } catch (const Exception& e) {
    FErreurDifferee = e.Message();
    return false;
  }
  FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"DATA\r\n", u"354 "));
  FSousTaches->Ajouter(
      std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, DonneesTransparentes(FCourrier.Donnees), u"250 "));
  FCourrierPret = true;
  return false;
}

void TTacheEnvoiCourriers::TraiterMessage(const String& ALigne) {
  // Outside the try block, so a deferred error reaches the caller instead of being counted as a
  // refusal by the server.
  LeverErreurDiffereeEnvoiSmtp(FErreurDifferee);
  if (!FSousTaches) return;
  try {
    FSousTaches->TraiterMessage(ALigne);
  } catch (const Exception& e) {
    // Keeps GetTerminee from reporting a success once the cancelled list is over, and requests the
    // RSET before the next mail.
    FEchec = true;
    if (FCourrierEnCours) {
      FCourrierEnCours = false;
      FClientSmtp.SignalerEchecCourrier(e.Message(), FCourrier);
    }
    // Drops the commands of this mail that have not left, so that DATA does not follow a refused
    // recipient; the connection itself is kept, hence false.
    FSousTaches->Annuler(false);
  }
}

String TTacheEnvoiCourriers::GetMessageAEnvoyer() {
  LeverErreurDiffereeEnvoiSmtp(FErreurDifferee);
  return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : String();
}

void TTacheEnvoiCourriers::Annuler(bool ADeconnexion) {
  // A second cancellation must not report the outcomes again.
  if (FAnnulee) return;
  FAnnulee = true;
  if (FSousTaches) {
    // A mail whose last reply came before the cancellation was delivered: it is reported so.
    if (FCourrierEnCours && FCourrierPret && !FEchec && FSousTaches->GetTerminee()) {
      FCourrierEnCours = false;
      FClientSmtp.SignalerSuccesCourrier(FCourrier);
    }
    FSousTaches->Annuler(ADeconnexion);
  }
  if (FCourrierEnCours) {
    // Cleared before the report, as in the other places that settle a mail, so it cannot be
    // reported twice. The empty message marks a mail that was interrupted, not refused.
    FCourrierEnCours = false;
    FClientSmtp.SignalerEchecCourrier(String(), FCourrier);
  }
  // The mails not yet started are taken out one by one and reported as failed, so their recipients
  // appear in the result too.
  TypeCourrierSmtp suivant;
  while (FClientSmtp.CourrierSuivant(suivant)) FClientSmtp.SignalerEchecCourrier(String(), suivant);
}

}  // namespace orv
