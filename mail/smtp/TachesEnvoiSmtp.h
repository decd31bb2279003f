// The tasks of the SMTP dialogue that authenticate and send the mails: AUTH in its four methods,
// the envelope of one mail (MAIL FROM and RCPT TO, pipelined when the server allows it) and the
// sending of every mail the owner gives (RSET after a failed mail, DATA, the data with its dots
// doubled). Also the form an address takes in the envelope.
#pragma once

#include <memory>
#include <optional>

#include "mail/CourrierSmtp.h"
#include "mail/smtp/ClientSmtp.h"

namespace orv {

// AAdresse as written after "MAIL FROM: ": "<A>" when it is ASCII; "<A> SMTPUTF8" when the
// server takes UTF-8 addresses (AAvecSmtpUtf8); otherwise the local part and the domain (around
// the last "@") lower-cased, each label in its IDNA ASCII form. An address holding a control
// character, "<" or ">" (it would add lines or arguments to the dialogue), or one that cannot be
// converted, raises "Adresse e-mail incorrecte".
String FormaterAdresseSmtp(StringView AAdresse, bool AAvecSmtpUtf8);
// The same without the SMTPUTF8 parameter, which belongs to MAIL FROM only: the form of RCPT TO.
String EcrireAdresseSmtp(StringView AAdresse, bool AAvecSmtpUtf8);

// The authentication with the method the session chooses; done at once in discovery mode.
class TTacheAuth : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  // On the first call outside discovery mode, chooses the method and lines up its commands. When no
  // method suits, the error is raised by the next TraiterMessage or GetMessageAEnvoyer.
  bool GetTerminee() override;
  void TraiterMessage(const String& ALigne) override;
  String GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

private:
  void AjouterSousTaches(TypeMethodeAuthSmtp AMethode);

  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  std::optional<String> FErreurDifferee;
  bool FAnnulee = false;
};

// MAIL FROM and one RCPT TO per recipient of one mail, each waiting for "250 ". MAIL FROM carries
// SMTPUTF8 when the server takes it and any address of the envelope needs it.
class TTacheMailFromRcptTo : public TTacheClientSmtp {
public:
  // Raises when an address cannot be written, or when the mail has no recipient.
  TTacheMailFromRcptTo(TClientSmtp& AClientSmtp, const TypeCourrierSmtp& ACourrier);
  bool GetTerminee() override { return FSousTaches.GetTerminee(); }
  void TraiterMessage(const String& ALigne) override { FSousTaches.TraiterMessage(ALigne); }
  String GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool ADeconnexion) override { FSousTaches.Annuler(ADeconnexion); }

private:
  TListeTachesClientSmtp FSousTaches;
};

// Sends the mails one after the other and reports each one, sent or failed. A refused reply fails
// the mail in progress only; the next one starts with RSET.
class TTacheEnvoiCourriers : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  // Reports the mail just sent and lines up the next one; done when the owner has no more. A mail
  // whose commands cannot be built (an address that cannot be written) stops the sending: the
  // error is raised by the next TraiterMessage or GetMessageAEnvoyer.
  bool GetTerminee() override;
  void TraiterMessage(const String& ALigne) override;
  String GetMessageAEnvoyer() override;
  // Once: the mail in progress and all those left are reported failed with an empty error.
  void Annuler(bool ADeconnexion) override;

  // The data as sent after DATA: a leading "." and every "." after CR LF doubled, then "." CR LF.
  static String DonneesTransparentes(StringView ADonnees);

private:
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  TypeCourrierSmtp FCourrier;
  // FCourrier was taken and is not reported yet.
  bool FCourrierEnCours = false;
  // Every command of FCourrier is lined up (none raised while they were built).
  bool FCourrierPret = false;
  std::optional<String> FErreurDifferee;
  bool FAnnulee = false;
  bool FEchec = false;
};

}  // namespace orv
