// Envelope addresses read from users' data and the replies of an SMTP server to authentication
// and mail commands: an address is either refused with the session's exception or written as one
// bracketed address without any control character; the authentication and sending tasks take any
// reply line, report each mail at most once, and raise nothing but the session's exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/smtp/ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "mail/smtp/TachesEnvoiSmtp.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Stands in for the application side of the session: it hands over the queued mails and remembers
// which ones got a verdict. Traces and general errors are ignored; only the per-mail reports are
// checked.
class TCallBackEnvoiSmtpFuzz : public orv::TObjetInterfacable, public orv::ICallBackClientSmtp {
  ORV_CLASSE(TCallBackEnvoiSmtpFuzz, orv::TObjetInterfacable, orv::ICallBackClientSmtp)
public:
  TCallBackEnvoiSmtpFuzz() : orv::TObjetInterfacable(true) {}
  orv::TypeCourriersSmtp Courriers;
  std::set<orv::String> Rapportes;
  // Moves the list out, so the mails are handed over once; Courriers must be filled before the
  // tasks run.
  orv::TypeCourriersSmtp FournirCourriers() override { return std::move(Courriers); }
  void TraiterTrace(const orv::String&) override {}
  void TraiterErreur(const orv::String&) override {}
  void TraiterEchecCourrierEnvoye(const orv::String&, const orv::TypeCourrierSmtp& ACourrier) override {
    Rapporter(ACourrier);
  }
  void TraiterSuccesCourrierEnvoye(const orv::TypeCourrierSmtp& ACourrier) override { Rapporter(ACourrier); }

private:
  void Rapporter(const orv::TypeCourrierSmtp& ACourrier) {
    // Success and failure share one set, so a mail reported as failed and then as sent aborts just
    // like one reported twice the same way.
    if (!Rapportes.insert(ACourrier.Identifiant).second) std::abort();
  }
};

void VerifierAdresseEnvoiSmtpFuzz(orv::StringView AAdresse, bool AAvecSmtpUtf8) {
  orv::String forme;
  try {
    // A refusal by exception is a valid outcome; the checks below apply only to an address that
    // was accepted.
    forme = orv::FormaterAdresseSmtp(AAdresse, AAvecSmtpUtf8);
  } catch (const orv::Exception&) {
    return;
  }
  if (forme.empty() || forme[0] != u'<') std::abort();
  // The suffix is 9 characters with its leading space. It goes first so that the closing bracket
  // is the last character for the checks below.
  if (forme.ends_with(u" SMTPUTF8")) forme.resize(forme.size() - 9);
  if (forme.back() != u'>') std::abort();
  for (size_t i = 0; i < forme.size(); ++i) {
    const char16_t c = forme[i];
    if (c < 0x20 || c == 0x7F || ((c == u'<' || c == u'>') && i != 0 && i + 1 != forme.size())) std::abort();
  }
}

}  // namespace

// Plays a whole session without a socket: the replies come from the input, and the messages to
// send are requested and dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 1) return 0;
  // The first byte: the server's extensions; then an address up to the first NUL; then the replies.
  const uint8_t options = AOctets[0];
  ++AOctets;
  --ATaille;
  size_t finAdresse = 0;
  while (finAdresse < ATaille && AOctets[finAdresse] != 0) ++finAdresse;
  const String adresse = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), finAdresse));
  VerifierAdresseEnvoiSmtpFuzz(adresse, false);
  VerifierAdresseEnvoiSmtpFuzz(adresse, true);
  // Steps over the NUL. Without one, finAdresse equals ATaille and the replies are empty. After
  // the options byte, 61 00 32 gives the address "a" and the reply byte 32.
  if (finAdresse < ATaille) ++finAdresse;

  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = 25;
  config.NomClient = u"poste.test";
  config.SansChiffrement = true;
  config.Confirmes = true;
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"marie");
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
  Ref<TCallBackEnvoiSmtpFuzz> rappel = Creer<TCallBackEnvoiSmtpFuzz>();
  TypeDestinatairesEMail destinataires;
  destinataires[gdeDirect].push_back(TypeNomEtAdresseEMail::Create(u"", adresse));
  for (const char16_t* id : {u"m1", u"m2"})
    rappel->Courriers.push_back(TypeCourrierSmtp::Create(id, TypeNomEtAdresseEMail::Create(u"", u"a@b.test"),
                                                         destinataires, u"", false, u".x\r\n", u""));
  TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), false);
  // Extensions are set directly, with no EHLO exchange: options 5 gives PIPELINING and AUTH LOGIN
  // but not SMTPUTF8.
  if (options & 1) client.TraiterExtensionEhlo(u"PIPELINING\r\n");
  if (options & 2) client.TraiterExtensionEhlo(u"SMTPUTF8\r\n");
  if (options & 4) client.TraiterExtensionEhlo(u"AUTH LOGIN\r\n");
  TListeTachesClientSmtp taches(client, false);
  taches.Ajouter(std::make_unique<TTacheAuth>(client));
  taches.Ajouter(std::make_unique<TTacheEnvoiCourriers>(client));
  taches.Ajouter(std::make_unique<TTacheQuit>(client));

  // Anything not derived from Exception escapes and stops the fuzzer, as does whatever Annuler
  // itself raises.
  auto executer = [&](auto AAction) {
    try {
      AAction();
    } catch (const Exception&) {
      taches.Annuler(false);
    }
  };
  executer([&] { (void)taches.GetMessageAEnvoyer(); });
  client.RecevoirDonnees(TBytes(AOctets + finAdresse, AOctets + ATaille));
  for (;;) {
    const String ligne = client.ExtraireLigne();
    if (ligne.empty()) break;
    executer([&] {
      // An earlier reply or a cancellation may have ended the list, while lines remain to be
      // drained.
      if (!taches.GetTerminee()) taches.TraiterMessage(ligne);
    });
    executer([&] { (void)taches.GetMessageAEnvoyer(); });
  }
  // Runs while rappel is still alive, so a report made during this last cancellation also counts
  // against duplicates.
  taches.Annuler(true);
  return 0;
}
