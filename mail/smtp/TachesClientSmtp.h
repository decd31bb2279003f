// The tasks of the SMTP dialogue that open and close a session: the server's greeting, EHLO (or
// HELO), STARTTLS and the start of TLS, QUIT and the close of TLS, with the simple command task
// they build on.
#pragma once

#include "mail/smtp/ClientSmtp.h"

namespace orv {

// The position (from 1) of the first "-" of a reply line when the text before it is a number (a
// continuation line such as 250-PIPELINING); 0 otherwise.
int EstLigneDeSuite(StringView ALigne);
// "Echec de l'échange avec le serveur de messagerie. Message du serveur :", CR LF, the server's text.
Exception CreerErreurEchange(StringView ATexteServeur);

// One command and the reply code it waits for (an empty code accepts any line).
class TTacheSimpleClientSmtp : public TTacheClientSmtp {
public:
  TTacheSimpleClientSmtp(TClientSmtp& AClientSmtp, StringView ACommande, StringView ACodeAttendu);
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const String& ALigne) override;
  // The command once; empty afterwards.
  String GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

protected:
  String FCommande;
  String FCodeAttendu;
  String FDebutMessage;
  bool FAnnulee = false;
  bool FTerminee = false;
};

// Waits for the server's greeting; a "220" greeting that mentions a proxy is passed over.
class TTacheAnnonceServeur : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const String& ALigne) override;
  String GetMessageAEnvoyer() override { return {}; }
  void Annuler(bool) override { FTerminee = true; }

private:
  bool FTerminee = false;
};

// EHLO or HELO. The reply of the first one ends the session when the settings ask for STARTTLS and
// the server did not offer it (the announcement may have been removed on the way).
class TTacheEhlo : public TTacheClientSmtp {
public:
  // AApresStartTls: the EHLO repeated once TLS is up, dropped when the server offered no STARTTLS.
  TTacheEhlo(TClientSmtp& AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override;
  void TraiterMessage(const String& ALigne) override;
  String GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

private:
  bool FApresStartTls;
  bool FMessageEnvoye = false;
  bool FTerminee = false;
};

// STARTTLS, waiting for "220 "; dropped unsent when the server did not offer it.
class TTacheStartTls : public TTacheSimpleClientSmtp {
public:
  explicit TTacheStartTls(TClientSmtp& AClientSmtp);
  bool GetTerminee() override;
};

// Starts TLS and is done when the handshake is; sends no command.
class TTacheDebutTLS : public TTacheClientSmtp {
public:
  TTacheDebutTLS(TClientSmtp& AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override;
  void TraiterMessage(const String&) override {}
  String GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

private:
  bool FApresStartTls;
  bool FTerminee = false;
};

// QUIT, waiting for "221 "; handing it out starts the short wait of the end of a session.
class TTacheQuit : public TTacheSimpleClientSmtp {
public:
  explicit TTacheQuit(TClientSmtp& AClientSmtp);
  String GetMessageAEnvoyer() override;
  // Kept pending unless the connection is gone, so that an interrupted session still quits.
  void Annuler(bool ADeconnexion) override;
};

// Closes TLS (its close notification leaves with the next write); sends no command.
class TTacheFinTLS : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const String&) override {}
  String GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

private:
  bool FTerminee = false;
};

}  // namespace orv
