/*
 * Implements the tasks that surround the mails in an SMTP session, from the greeting to QUIT and
 * the close of TLS. GetTerminee tells whether a task is over, GetMessageAEnvoyer yields its
 * command if it has one, and TraiterMessage takes one reply line, which may end the task or raise.
 * What a task learns reaches the others through the shared TClientSmtp: the greeting settles EHLO
 * or HELO, and the EHLO reply settles whether the STARTTLS steps take place.
 */
#include "mail/smtp/TachesClientSmtp.h"

#include "mail/smtp/Chaines_ClientSmtp.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView kTraceMessageTacheAnnulee = u"[Info] Message ignoré car la tâche est annulée";
constexpr StringView kFinLigneSmtp = u"\r\n";

String MinusculesAscii(StringView ATexte) {
  String texte(ATexte);
  for (char16_t& c : texte)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return texte;
}

}  // namespace

// "250-SIZE" gives 4, which is also the index where "SIZE" starts, so callers pass the result
// straight to substr. "250 a-b" gives 0, because "250 a" is not a number.
int EstLigneDeSuite(StringView ALigne) {
  const size_t tiret = ALigne.find(u'-');
  if (tiret == StringView::npos || tiret == 0) return 0;
  int32_t code = 0;
  if (!TryStrToInt(ALigne.substr(0, tiret), code)) return 0;
  return static_cast<int>(tiret) + 1;
}

Exception CreerErreurEchange(StringView ATexteServeur) {
  return Exception(String(RS_EchecEchangeServeurMessagerie) + String(kFinLigneSmtp) + String(ATexteServeur));
}

// ---------------------------------------------------------------------------------------------

TTacheSimpleClientSmtp::TTacheSimpleClientSmtp(TClientSmtp& AClientSmtp, StringView ACommande, StringView ACodeAttendu)
    : TTacheClientSmtp(AClientSmtp), FCommande(ACommande), FCodeAttendu(ACodeAttendu) {}

void TTacheSimpleClientSmtp::TraiterMessage(const String& ALigne) {
  if (FAnnulee) FClientSmtp.Tracer(kTraceMessageTacheAnnulee);
  // The expected code carries its trailing space, so "250 " matches only the last line of a reply;
  // "250-..." falls through to the continuation case.
  if (ALigne.starts_with(FCodeAttendu)) {
    FTerminee = true;
  } else if (EstLigneDeSuite(ALigne) == 0) {
    // Set before the throw, so the task counts as finished even when its reply is an error.
    FTerminee = true;
    if (!FAnnulee) throw CreerErreurEchange(FDebutMessage + ALigne);
  } else if (!FAnnulee) {
    // Kept so that the error raised on the last line shows the whole refusal: "550-a" then "550 b"
    // are reported together.
    FDebutMessage += ALigne;
  }
}

String TTacheSimpleClientSmtp::GetMessageAEnvoyer() {
  String commande = std::move(FCommande);
  // The emptiness of FCommande is also what tells Annuler that the command has been handed out,
  // hence the explicit clear after the move.
  FCommande.clear();
  return commande;
}

void TTacheSimpleClientSmtp::Annuler(bool) {
  // An unsent command can simply be dropped. Once it is sent, its reply is still due: the task
  // stays open to consume it, without raising, or the next task would take that reply for its own.
  if (!FCommande.empty())
    FTerminee = true;
  else
    FAnnulee = true;
}

// ---------------------------------------------------------------------------------------------

void TTacheAnnonceServeur::TraiterMessage(const String& ALigne) {
  if (ALigne.starts_with(u"220 ")) {
    // Returns with the task unfinished, so the next greeting line is awaited.
    if (MinusculesAscii(ALigne).find(u"proxy") != String::npos) return;
    if (ALigne.find(u"ESMTP") != String::npos) FClientSmtp.SetESmtp(true);
    FTerminee = true;
  } else if (EstLigneDeSuite(ALigne) > 0) {
    FClientSmtp.SetESmtp(true);
  } else {
    FTerminee = true;
    throw CreerErreurEchange(ALigne);
  }
}

// ---------------------------------------------------------------------------------------------

bool TTacheEhlo::GetTerminee() {
  // Stored as well as returned, so the task stays finished once it has been dropped.
  FTerminee = FTerminee || (FApresStartTls && !FClientSmtp.SupporteStartTLS());
  return FTerminee;
}

String TTacheEhlo::GetMessageAEnvoyer() {
  if (FMessageEnvoye) return {};
  FMessageEnvoye = true;
  // Chosen when the command is requested, since ESmtp depends on the greeting already read.
  return String(FClientSmtp.ESmtp() ? u"EHLO " : u"HELO ") + FClientSmtp.ConfigSmtp().NomClient + String(kFinLigneSmtp);
}

void TTacheEhlo::TraiterMessage(const String& ALigne) {
  if (ALigne.starts_with(u"250 ")) {
    FTerminee = true;
    FClientSmtp.TraiterExtensionEhlo(StringView(ALigne).substr(4));
    // Tested only here because the last line may itself announce STARTTLS; its extension has to be
    // recorded first.
    if (!FApresStartTls && FClientSmtp.StartTlsExige() && !FClientSmtp.SupporteStartTLS())
      throw Exception(String(RS_StartTlsNonPropose));
    return;
  }
  const int tiret = EstLigneDeSuite(ALigne);
  if (tiret > 0) {
    FClientSmtp.TraiterExtensionEhlo(StringView(ALigne).substr(static_cast<size_t>(tiret)));
    return;
  }
  FTerminee = true;
  throw CreerErreurEchange(ALigne);
}

// ---------------------------------------------------------------------------------------------

TTacheStartTls::TTacheStartTls(TClientSmtp& AClientSmtp)
    : TTacheSimpleClientSmtp(AClientSmtp, u"STARTTLS\r\n", u"220 ") {}

// Evaluated at each call: the answer depends on the extensions the client has recorded so far.
bool TTacheStartTls::GetTerminee() { return FTerminee || !FClientSmtp.SupporteStartTLS(); }

// ---------------------------------------------------------------------------------------------

bool TTacheDebutTLS::GetTerminee() {
  FTerminee = FTerminee || (FApresStartTls && !FClientSmtp.SupporteStartTLS()) || FClientSmtp.EchangeTLSTermine();
  return FTerminee;
}

String TTacheDebutTLS::GetMessageAEnvoyer() {
  FClientSmtp.DebuterTLS();
  return {};
}

// ---------------------------------------------------------------------------------------------

TTacheQuit::TTacheQuit(TClientSmtp& AClientSmtp) : TTacheSimpleClientSmtp(AClientSmtp, u"QUIT\r\n", u"221 ") {}

String TTacheQuit::GetMessageAEnvoyer() {
  String commande = TTacheSimpleClientSmtp::GetMessageAEnvoyer();
  // A later call gets an empty command and so does not signal the QUIT again.
  if (!commande.empty()) FClientSmtp.SetApresQuit();
  return commande;
}

void TTacheQuit::Annuler(bool ADeconnexion) {
  if (ADeconnexion) TTacheSimpleClientSmtp::Annuler(ADeconnexion);
}

// ---------------------------------------------------------------------------------------------

bool TTacheFinTLS::GetTerminee() { return FTerminee || !FClientSmtp.AvecContexteSecurite(); }

String TTacheFinTLS::GetMessageAEnvoyer() {
  // Marked finished before the close, so the task is not run a second time if TerminerTLS raises.
  FTerminee = true;
  FClientSmtp.TerminerTLS();
  return {};
}

void TTacheFinTLS::Annuler(bool ADeconnexion) {
  if (ADeconnexion) FTerminee = true;
}

}  // namespace orv
