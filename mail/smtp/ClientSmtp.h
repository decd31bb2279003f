// One SMTP session, from the connection to the end of QUIT, over a communication sequencer without
// framing and, when asked, a TLS client context. The dialogue is a list of tasks: the session asks
// the head task for the text to send and hands it every reply line; a task says when it is done.
// Lines, errors and the outcome of each mail go back to the owner through ICallBackClientSmtp, on
// the thread that runs EnvoyerTout. Every trace passes through the redaction of secrets first.
//
// In discovery mode the session sends no mail and does not authenticate: its copy of the settings
// records what the server offered and is read back after EnvoyerTout.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "comm/channels/AbonneCommunication.h"
#include "comm/channels/SequenceurCommunication.h"
#include "foundation/logging/Caviardage.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "mail/CourrierSmtp.h"
#include "mail/ParametresSmtp.h"
#include "platform/rtl/Encodages.h"
#include "system/crypto/ContexteSecuriteTLS.h"

namespace orv {

ORV_ENUMERATION(TypeMethodeAuthSmtp, uint8_t, masPlain, masLogin, masOauthBearer, masXOAuth2);
// One byte, bit i for the method of value i.
using TypeMethodesAuthSmtp = KbSet<TypeMethodeAuthSmtp, masPlain, masXOAuth2>;

// The methods a kind of authentication allows: {masPlain, masLogin} for the login and password,
// {masOauthBearer, masXOAuth2} for OAuth.
TypeMethodesAuthSmtp MethodesAuthDuGenre(TypeGenreAuthentificationSmtp AGenre);

// The wait of a session whose settings give no time-out (0 or less), in milliseconds.
inline constexpr int64_t kTimeOutSmtpParDefaut = 60000;
// The wait for the server once QUIT is sent, in milliseconds.
inline constexpr int64_t kAttenteApresQuit = 1000;
// What one reply of the server may hold: a line (CR LF included), and all the lines of a reply
// in several lines together. Beyond them the server is not talking SMTP any more.
inline constexpr size_t kTailleMaxLigneSmtp = 64 * 1024;
inline constexpr size_t kTailleMaxReponseSmtp = 1024 * 1024;
inline constexpr size_t kLignesMaxReponseSmtp = 1000;

// A reply beyond those bounds: the session ends at once, without QUIT.
class EReponseSmtpHorsLimites : public Exception {
public:
  using Exception::Exception;
};

// The owner of a session. Every call comes from the thread that runs the session.
class ICallBackClientSmtp : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E7C21-93A4-4D6F-8E12-7AC94F3D2B60}");
  // The next mails to send; empty when there are no more.
  virtual TypeCourriersSmtp FournirCourriers() = 0;
  virtual void TraiterTrace(const String& ATrace) = 0;
  // An error of the session (not of one mail).
  virtual void TraiterErreur(const String& AMessage) = 0;
  // The mail was not sent; AMessage is empty when it was abandoned without a reply of its own.
  virtual void TraiterEchecCourrierEnvoye(const String& AMessage, const TypeCourrierSmtp& ACourrier) = 0;
  virtual void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) = 0;
};

class TClientSmtp;

// One step of the dialogue. Reply lines keep their CR LF.
class TTacheClientSmtp {
public:
  explicit TTacheClientSmtp(TClientSmtp& AClientSmtp) : FClientSmtp(AClientSmtp) {}
  virtual ~TTacheClientSmtp() = default;
  TTacheClientSmtp(const TTacheClientSmtp&) = delete;
  TTacheClientSmtp& operator=(const TTacheClientSmtp&) = delete;

  // May change the task's state when asked.
  virtual bool GetTerminee() = 0;
  // Consumes one reply line; raises with the error text when it is not the expected reply.
  virtual void TraiterMessage(const String& ALigne) = 0;
  // The text to send now (empty when nothing); may start TLS or mark QUIT.
  virtual String GetMessageAEnvoyer() = 0;
  // The task is abandoned; ADeconnexion: the connection is gone or must not be used any more.
  virtual void Annuler(bool ADeconnexion) = 0;

protected:
  TClientSmtp& FClientSmtp;
};

// Tasks in order, owned; finished tasks leave from the head only. Lists nest: a task may hold one.
class TListeTachesClientSmtp : public TTacheClientSmtp {
public:
  TListeTachesClientSmtp(TClientSmtp& AClientSmtp, bool AAvecPipeLining)
      : TTacheClientSmtp(AClientSmtp), FAvecPipeLining(AAvecPipeLining) {}

  void Ajouter(std::unique_ptr<TTacheClientSmtp> ATache) { FTaches.push_back(std::move(ATache)); }
  size_t Nombre() const { return FTaches.size(); }

  // Removes the finished tasks at the head; a finished task behind an unfinished one stays.
  void PurgerTerminees();
  bool GetTerminee() override;
  // To the head task, without purging first.
  void TraiterMessage(const String& ALigne) override;
  // The head task's text, followed by those of the next tasks when this list pipelines and the
  // server announced PIPELINING.
  String GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

private:
  bool FAvecPipeLining;
  std::vector<std::unique_ptr<TTacheClientSmtp>> FTaches;
};

// The sequencer's subscriber: links the sequencer's events to the session and its tasks.
class TAbonneCommunicationClientSmtp : public TObjetInterfacable, public IAbonneCommunication {
  ORV_CLASSE(TAbonneCommunicationClientSmtp, TObjetInterfacable, IAbonneCommunication)
public:
  TAbonneCommunicationClientSmtp(TClientSmtp& AClientSmtp, std::unique_ptr<TListeTachesClientSmtp> AListeTaches);

  void TraiterActivation() override;
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) override;
  void TraiterFermetureCanal(THandleCanal ACanal) override;
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) override;
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) override;
  void TraiterErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const String& ATrace) override;

  TListeTachesClientSmtp& ListeTaches() { return *FListeTaches; }

private:
  // After the channel opened and after each reception: acts on an interruption, then sends what
  // the tasks have to send.
  void TraiterEtEmettre(THandleCanal ACanal);

  TClientSmtp& FClientSmtp;
  std::unique_ptr<TListeTachesClientSmtp> FListeTaches;
  bool FInterrompu = false;
};

// The sequencer's commands parameter: each turn without anything else to do checks the wait.
class TParamCommandeClientSmtp : public TParamOperationOverlapped {
public:
  explicit TParamCommandeClientSmtp(TClientSmtp& AClientSmtp) : FClientSmtp(AClientSmtp) {}
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override;

private:
  TClientSmtp& FClientSmtp;
};

class TClientSmtp {
public:
  // Copies the settings (in discovery mode adjusted to the port), checks them outside discovery
  // mode, builds the tasks and resolves the server. Raises on incomplete settings and on a name
  // that does not resolve.
  TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const Ref<ICallBackClientSmtp>& ACallBack, bool AModeDecouverte);
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  // Runs the whole session; returns once the connection is closed.
  void EnvoyerTout();
  // From any thread: the session stops sending at its next processing step and ends with QUIT.
  void DemanderInterruption(StringView ARaison);

  // For the tasks.
  void Tracer(StringView ATexte);
  void SignalerErreur(const String& AMessage, bool AArreter);
  void SignalerEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier);
  void SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier);
  bool CourrierSuivant(TypeCourrierSmtp& ACourrier);
  void DebuterTLS();
  bool EchangeTLSTermine();
  void TerminerTLS();
  // ATexte: an EHLO reply line after its code and separator, CR LF included.
  void TraiterExtensionEhlo(StringView ATexte);
  TypeMethodeAuthSmtp ChoisirMethodeAuth() const;
  bool AjusterConfigDecouverte();

  // For the subscriber and the commands parameter.
  void EnvoyerCommande(StringView ATexte);
  void EmettreDonnees(THandleCanal ACanal);
  void RecevoirDonnees(const TBytes& ADonnees);
  // The next whole line (CR LF included) taken from the bytes received; empty when none. Each
  // byte is searched once. Raises EReponseSmtpHorsLimites past a bound; the last line of a reply
  // starts the wait for the next one.
  String ExtraireLigne();
  void VerifierDelaiAttente();
  void DebuterAttenteReponse();
  void FinirAttenteReponse() { FDebutAttenteReponse = 0; }

  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }
  TypeConfigSmtp& ConfigSmtp() { return FConfigSmtp; }
  bool ESmtp() const { return FESmtp; }
  void SetESmtp(bool AValeur) { FESmtp = AValeur; }
  bool SupportePipeLining() const { return FSupportePipeLining; }
  bool SupporteStartTLS() const { return FSupporteStartTLS; }
  bool SupporteSmtpUtf8() const { return FSupporteSmtpUtf8; }
  bool ApresQuit() const { return FApresQuit; }
  void SetApresQuit() { FApresQuit = true; }
  bool FermetureCanalDemandee() const { return FFermetureCanalDemandee; }
  bool ModeDecouverte() const { return FModeDecouverte; }
  // The settings ask for STARTTLS (neither implicit TLS nor "no encryption") and the session
  // authenticates or sends: a server that does not offer it is not used in clear.
  bool StartTlsExige() const { return !FModeDecouverte && !FConfigSmtp.SansChiffrement && !FConfigSmtp.TLSImplicite; }
  TypeMethodesAuthSmtp MethodesAuthAcceptees() const { return FMethodesAuthAcceptees; }
  TypeMethodesAuthSmtp MethodesAuthSupportees() const { return FMethodesAuthSupportees; }
  const TEncoding& Encodage() const { return *FEncodage; }
  bool AvecContexteSecurite() const { return FContexteSecurite != nullptr; }
  bool InterruptionDemandee() const { return FInterruptionDemandee.load(std::memory_order_acquire) != 0; }
  String MessageInterruption() const;
  TSequenceurCommunication& Sequenceur() { return *FSequenceur; }

  // A text as traced: CR as "<cr>", LF as "<lf>" and a line end, no final line end.
  static String TexteTrace(StringView ATexte);

private:
  void ConstruireTaches(TListeTachesClientSmtp& AListe);

  TypeConfigSmtp FConfigSmtp;
  Ref<ICallBackClientSmtp> FCallBack;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  Ref<IContexteSecuriteTLS> FContexteSecurite;
  TypeCourriersSmtp FCourriers;
  int FIndiceProchainCourrier = 0;
  int64_t FDebutAttenteReponse = 0;
  bool FDernierEchangeTLSComplet = false;
  bool FESmtp = false;
  bool FSupportePipeLining = false;
  bool FSupporteStartTLS = false;
  bool FSupporteSmtpUtf8 = false;
  bool FApresQuit = false;
  bool FFermetureCanalDemandee = false;
  bool FModeDecouverte;
  TypeMethodesAuthSmtp FMethodesAuthAcceptees;
  TypeMethodesAuthSmtp FMethodesAuthSupportees;
  const TEncoding* FEncodage;
  std::atomic<int32_t> FInterruptionDemandee{0};
  String FMessageInterruption;
  mutable std::mutex FVerrouInterruption;  // the message may be written by another thread
  // The bytes received; those before FDebutNonLu are already cut into lines, those before
  // FPositionRecherche hold no line end.
  TBytes FDonneesRecues;
  size_t FDebutNonLu = 0;
  size_t FPositionRecherche = 0;
  // The lines of the reply under way, and their bytes.
  size_t FLignesReponse = 0;
  size_t FOctetsReponse = 0;
  TBytes FDonneesAEnvoyer;
  // Hides the secrets of the lines traced (AUTH arguments, answers to the 334 challenges).
  TCaviardageSecrets FCaviardage;
};

}  // namespace orv
