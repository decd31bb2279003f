// The one kind of mail the console writes: an HTML body in 7-bit ASCII, optional
// attachments, recipients of three kinds and the usual headers. Callers fill it
// (subject, recipients, HTML text, attachments); the converter finalises it with
// the sending date and turns it into the text handed to SMTP (EntetesEtContenu).
// Also the reader of the e-mail field of a person (a users list, an import) into
// addresses.
//
// Header values come from users, users lists and imports: before a header line
// is built, every control character of its value (CR and LF included) becomes a
// space, so that no value can end its line and start a header of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "foundation/containers/TypeListe.h"
#include "mail/NomEtAdresseEMail.h"
#include "mail/ObjetMime.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeInfoExpediteurSmtp;

class TCourrierHtml : public TObjetMime {
public:
  // The tree: the mail (multipart/mixed with boundary ASeparateur), its part
  // Corps (multipart/related, boundary ASeparateur + "_Corps") and the part
  // SectionHtml of Corps (text/html in 7bit us-ascii); attachments come after
  // Corps. Both multipart levels collapse when they hold a single part: a mail
  // without attachment is written as its text/html part alone.
  explicit TCourrierHtml(StringView ASeparateur);

  // In the order added, without test nor removal of duplicates.
  void AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse, TypeGenreDestinataireEMail AGenre);
  void AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses, TypeGenreDestinataireEMail AGenre);
  // A whole header line ("Nom: valeur"), written after the standard ones.
  void AjouterEntetePersonnalise(StringView AEntete);

  // The text made pure ASCII, every other character as its HTML entity. Raises
  // the error of the entity replacement when it fails; the content is then
  // unchanged.
  void SetContenuHtml(StringView AContenu);
  // The stored text with its entities of non-ASCII characters decoded ("&amp;"
  // and "&lt;" stay). Raises on an entity that is unterminated or unknown.
  String ContenuHtml() const;
  // The closing text of a body: "  </body>" CR LF "</html>".
  static String FinHTML();

  // A base64 part after the others, named by the ASCII form of ANomPieceJointe,
  // its content type chosen by the extension (exact case). The part stays
  // owned by the mail.
  TObjetMime& AjouterPieceJointe(std::span<const uint8_t> APieceJointe, StringView ANomPieceJointe);

  // The whole mail text: headers (those of the top part, then From, Reply-To,
  // Sender, TO, CC, Subject, Date, X-Mailer, Message-ID and the custom ones),
  // an empty line and the body. Blind copies appear in no header.
  String EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const;
  // Stores the date of the "Date" header.
  virtual void Finaliser(StringView ADateRfc822);

  // The current local date and time, "Thu, 10 Dec 2026 08:05:09 +0100".
  static String GetDateRfc822();
  // The same for the instant given, in the system's time zone.
  static String FormaterDateRfc822(std::chrono::system_clock::time_point AInstant);
  // The text after the first "." of the name; empty when there is none.
  static String ExtraireExtension(StringView ANomCompletFichier);

  // Reads the e-mail field of a person: addresses separated by ",", ";" or "/",
  // each bare or between angle brackets, quoted texts skipped. Each address
  // gets the display name "APrenom ANom" (trimmed). False (and no address) for
  // a malformed field; an empty field gives no address.
  static bool TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom, StringView AEmail,
                                               TypeNomsEtAdressesEMail& ANomsEtAdresses);
  // Raises "L'adresse e-mail "<AEmail>" est mal formée." for a malformed field.
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom, StringView AEmail);

  const TypeDestinatairesEMail& Destinataires() const { return FDestinataires; }
  const String& Objet() const { return FObjet; }
  void SetObjet(StringView AObjet) { FObjet = String(AObjet); }
  const String& NomMailer() const { return FNomMailer; }
  void SetNomMailer(StringView ANomMailer) { FNomMailer = String(ANomMailer); }
  const String& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(StringView AIdentifiant) { FIdentifiant = String(AIdentifiant); }
  const String& DateRfc822() const { return FDateRfc822; }
  void SetDateRfc822(StringView ADateRfc822) { FDateRfc822 = String(ADateRfc822); }
  const String& DeLaPartDe() const { return FDeLaPartDe; }
  void SetDeLaPartDe(StringView ADeLaPartDe) { FDeLaPartDe = String(ADeLaPartDe); }
  bool AvecAttachement() const { return FAvecAttachement; }
  // Sub-part 0 of the mail and sub-part 0 of Corps; raise ERangeError once the
  // mail has been emptied (Vider).
  TObjetMime& Corps() const { return GetSection(0); }
  TObjetMime& SectionHtml() const { return Corps().GetSection(0); }

private:
  TypeDestinatairesEMail FDestinataires;
  String FObjet;
  String FNomMailer;
  String FIdentifiant;  // written between angle brackets
  String FDateRfc822;
  String FDeLaPartDe;  // the "Sender" header when not empty
  TypeListe<String> FEntetesSup;
  bool FAvecAttachement = false;
};

}  // namespace orv
