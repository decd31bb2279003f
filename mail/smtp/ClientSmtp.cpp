/*
 * Runs one SMTP dialogue from events: the sequencer reports an open channel or received bytes, the
 * subscriber cuts them into reply lines for the head task, then writes whatever text the tasks
 * want sent. Text and bytes pass through the TLS context once there is one, so tasks and line
 * cutting handle clear text only. The session object holds what the tasks share: announced
 * extensions, accepted methods, and the flags for QUIT and for a requested close. An unexpected
 * reply cancels the tasks but keeps the connection for QUIT, while a transport, TLS or time-out
 * error stops the sequencer.
 */
#include "mail/smtp/ClientSmtp.h"

#include <algorithm>
#include <cstring>

#include "comm/channels/PointDAttacheClientSocket.h"
#include "comm/channels/ResolutionNom.h"
#include "mail/smtp/Chaines_ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "mail/smtp/TachesEnvoiSmtp.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

// ">> " shows a text before encryption, whereas "-> " counts the bytes handed to the sequencer, so
// under TLS the two sizes differ.
constexpr StringView kTraceCommande = u">> ";
constexpr StringView kTraceReponse = u"<< ";
constexpr StringView kTraceOctetsEmis = u"-> %d octets émis";
constexpr StringView kTraceOctetsRecus = u"<- %d octets reçus";
constexpr StringView kTraceNegociationTls = u"(Négociation TLS)";
constexpr StringView kTraceFinTls = u"(Fin TLS)";
constexpr StringView kTraceInfoTls = u"Info TLS : ";
constexpr StringView kTraceMessageApresTaches = u"[Info] Message reçu alors que les tâches sont terminées";
constexpr StringView kTraceExceptionIgnoree = u"Exception ignorée : ";

// The exchange number of every write of the session.
constexpr int32_t kIdEchangeSmtp = 1;

// The authentication names of an EHLO "AUTH" line, in the order of the methods.
constexpr StringView kNomsMethodesAuthSmtp[] = {u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ", u" XOAUTH2 "};

// A prefix and a text (appended, which g++ 12 does not mistake for an overflow).
String Concatener(StringView APrefixe, StringView ATexte) {
  String texte;
  texte.reserve(APrefixe.size() + ATexte.size());
  texte.append(APrefixe);
  texte.append(ATexte);
  return texte;
}

}  // namespace

// Any kind other than gasOAuth gets the login and password pair.
TypeMethodesAuthSmtp MethodesAuthDuGenre(TypeGenreAuthentificationSmtp AGenre) {
  if (AGenre == gasOAuth) return TypeMethodesAuthSmtp{masOauthBearer, masXOAuth2};
  return TypeMethodesAuthSmtp{masPlain, masLogin};
}

// ---------------------------------------------------------------------------------------------
// The task list.

void TListeTachesClientSmtp::PurgerTerminees() {
  while (!FTaches.empty() && FTaches.front()->GetTerminee()) FTaches.erase(FTaches.begin());
}

// Asking also purges, so the head moves on to the next unfinished task. The reception loop relies
// on this before each line, since TraiterMessage does not purge.
bool TListeTachesClientSmtp::GetTerminee() {
  PurgerTerminees();
  return FTaches.empty();
}

void TListeTachesClientSmtp::TraiterMessage(const String& ALigne) {
  if (!FTaches.empty()) FTaches.front()->TraiterMessage(ALigne);
}

String TListeTachesClientSmtp::GetMessageAEnvoyer() {
  PurgerTerminees();
  if (FTaches.empty()) return {};
  String texte = FTaches.front()->GetMessageAEnvoyer();
  // The session's own list is built without pipelining, so each of its steps waits for the one
  // before. In a list that pipelines, the tasks behind the head are asked at every call, finished
  // or not: a task must return an empty text once it has nothing left to send.
  if (FAvecPipeLining && FClientSmtp.SupportePipeLining())
    for (size_t i = 1; i < FTaches.size(); ++i) texte += FTaches[i]->GetMessageAEnvoyer();
  return texte;
}

// Cancelled tasks stay in the list; they leave through PurgerTerminees once they report that they
// are finished.
void TListeTachesClientSmtp::Annuler(bool ADeconnexion) {
  PurgerTerminees();
  for (auto& tache : FTaches) tache->Annuler(ADeconnexion);
}

// ---------------------------------------------------------------------------------------------
// The subscriber.

TAbonneCommunicationClientSmtp::TAbonneCommunicationClientSmtp(TClientSmtp& AClientSmtp,
                                                               std::unique_ptr<TListeTachesClientSmtp> AListeTaches)
    : TObjetInterfacable(true), FClientSmtp(AClientSmtp), FListeTaches(std::move(AListeTaches)) {}

// The wait runs from activation, so a connection that is slow to open falls under the time-out
// too.
void TAbonneCommunicationClientSmtp::TraiterActivation() { FClientSmtp.DebuterAttenteReponse(); }

// The tasks are asked before any byte arrives, because with implicit TLS the client has to speak
// first.
void TAbonneCommunicationClientSmtp::TraiterOuvertureCanal(THandleCanal ACanal, const String&) {
  TraiterEtEmettre(ACanal);
}

void TAbonneCommunicationClientSmtp::TraiterFermetureCanal(THandleCanal) {
  // Stopping the wait first keeps a later idle turn from reporting a time-out on a closed channel.
  FClientSmtp.FinirAttenteReponse();
  // Neither asked for nor after QUIT: the server hung up, which the result must say (a session
  // without any error would pass for a success).
  if (!FClientSmtp.FermetureCanalDemandee() && !FClientSmtp.ApresQuit()) {
    FClientSmtp.Tracer(RS_ConnexionFermeeParServeurSmtp);
    FClientSmtp.SignalerErreur(String(RS_ConnexionFermeeParServeurSmtp), true);
  }
  // Done after a requested close as well, so that unfinished tasks learn that the connection is
  // gone.
  FListeTaches->Annuler(true);
}

void TAbonneCommunicationClientSmtp::TraiterEnvoiDonnees(THandleCanal, int32_t) { FClientSmtp.DebuterAttenteReponse(); }

void TAbonneCommunicationClientSmtp::TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) {
  // The wait is not started again here: a server that trickles bytes, or talks without ever
  // ending its reply, would keep the session alive for ever. It restarts at each write and at the
  // last line of each reply, and is checked here too: a trickle leaves the sequencer no idle turn.
  FClientSmtp.VerifierDelaiAttente();
  // The check just above may itself have asked for the close. Bytes that come after such a request
  // are dropped, so no task acts on them.
  if (FClientSmtp.FermetureCanalDemandee()) {
    ADonnees.clear();
    return;
  }
  try {
    // The caller's buffer is handed back empty on each path, failures included; the session keeps
    // its own copy of what is not yet read.
    const TBytes donnees = std::move(ADonnees);
    ADonnees.clear();
    FClientSmtp.RecevoirDonnees(donnees);
  } catch (const std::exception& e) {
    ADonnees.clear();
    // A failure here comes from taking in the bytes, for instance decrypting them, so the
    // connection is given up without QUIT.
    FClientSmtp.SignalerErreur(MessageDe(e), true);
    FListeTaches->Annuler(true);
    return;
  }
  try {
    // One reception may hold several lines or a part of one: "250-A\r\n250 B\r\n25" gives two
    // lines and leaves "25" for the next reception. An empty string can only mean that no whole
    // line is left, since a line carries at least its CR LF.
    for (;;) {
      const String ligne = FClientSmtp.ExtraireLigne();
      if (ligne.empty()) break;
      if (FListeTaches->GetTerminee())
        FClientSmtp.Tracer(kTraceMessageApresTaches);
      else
        FListeTaches->TraiterMessage(ligne);
    }
  } catch (const EReponseSmtpHorsLimites& e) {
    // Nothing more is sent to such a server, not even QUIT.
    FClientSmtp.Tracer(e.Message());
    FClientSmtp.SignalerErreur(e.Message(), true);
    FListeTaches->Annuler(true);
    return;
  } catch (const std::exception& e) {
    // Typically a task that refused the reply. The connection still works, so the stop is not
    // asked for and the call below can send what the cancelled list still has to say.
    FClientSmtp.SignalerErreur(MessageDe(e), false);
    FListeTaches->Annuler(false);
  }
  TraiterEtEmettre(ACanal);
}

void TAbonneCommunicationClientSmtp::TraiterErreur(THandleCanal, const String& AMessage,
                                                   TypeGraviteErreurCommunication) {
  // The severity is not looked at: any communication error ends the session.
  FClientSmtp.SignalerErreur(AMessage, true);
  FListeTaches->Annuler(true);
}

void TAbonneCommunicationClientSmtp::TraiterTrace(const String& ATrace) { FClientSmtp.Tracer(ATrace); }

void TAbonneCommunicationClientSmtp::TraiterEtEmettre(THandleCanal ACanal) {
  try {
    // The request flag stays set for the rest of the session; FInterrompu makes the error and the
    // cancellation happen once, and later passes go on with the closing dialogue.
    if (FClientSmtp.InterruptionDemandee() && !FInterrompu) {
      FInterrompu = true;
      FClientSmtp.SignalerErreur(FClientSmtp.MessageInterruption(), false);
      FListeTaches->Annuler(false);
    }
    const String texte = FListeTaches->GetMessageAEnvoyer();
    if (!texte.empty()) FClientSmtp.EnvoyerCommande(texte);
    // Called even without a text: a task may have started TLS when asked for one, and handshake
    // bytes then wait in the context.
    FClientSmtp.EmettreDonnees(ACanal);
  } catch (const std::exception& e) {
    FClientSmtp.SignalerErreur(MessageDe(e), true);
    FListeTaches->Annuler(true);
  }
}

void TParamCommandeClientSmtp::TraiterFinOperation(int, uint32_t) { FClientSmtp.VerifierDelaiAttente(); }

// ---------------------------------------------------------------------------------------------
// The session.

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const Ref<ICallBackClientSmtp>& ACallBack,
                         bool AModeDecouverte)
    : FConfigSmtp(AConfigSmtp.Dupliquer()),
      FCallBack(ACallBack),
      FModeDecouverte(AModeDecouverte),
      FEncodage(&TEncoding::ASCII()) {
  // Port 465 forces TLS from the first byte and 587 forces STARTTLS; any other port, such as 25,
  // keeps the encryption choice of the settings.
  if (FModeDecouverte) {
    if (FConfigSmtp.PortTcpServeur == 465) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = true;
    } else if (FConfigSmtp.PortTcpServeur == 587) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = false;
    }
    // All four are accepted so that the AUTH line gets parsed: TraiterExtensionEhlo skips it when
    // this set is empty.
    FMethodesAuthAcceptees = TypeMethodesAuthSmtp{masPlain, masLogin, masOauthBearer, masXOAuth2};
  } else {
    FConfigSmtp.Verifier();
    // Without authentication the set stays empty, which also leaves TTacheAuth out of the list.
    if (FConfigSmtp.AvecAuthentification)
      FMethodesAuthAcceptees = MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification);
  }

  // The tasks are built before FSequenceur exists, so their constructors must neither use
  // Sequenceur() nor signal an error that stops the session.
  auto liste = std::make_unique<TListeTachesClientSmtp>(*this, false);
  ConstruireTaches(*liste);
  Ref<TAbonneCommunicationClientSmtp> abonne = Creer<TAbonneCommunicationClientSmtp>(*this, std::move(liste));

  const std::vector<sockaddr_storage> adresses =
      ResoudreNom(FConfigSmtp.NomServeur, Format(u"%d", {static_cast<int>(FConfigSmtp.PortTcpServeur)}),
                  kResolutionPassive, kFamilleNonPrecisee, kTypeSocketFlux, 0);
  // A single address is kept; the others are not tried if it fails.
  Ref<IPointDAttacheCanauxCommunication> point(
      Creer<TPointDAttacheClientSocket>(ChoisirAdresseIPv4DePreference(adresses)).get());

  FSequenceur = std::make_unique<TSequenceurCommunication>(point, Ref<IAbonneCommunication>(abonne.get()), false);
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeClientSmtp>(*this));
  FSequenceur->SetAttenteMax(1000);
}

TClientSmtp::~TClientSmtp() {
  // The sequencer goes first, explicitly, because its subscriber, the tasks and the commands
  // parameter refer to this session. Left to the implicit destruction, it would outlive the
  // members declared after it, the TLS context among them.
  if (FSequenceur) FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

// The order is that of the protocol. With STARTTLS and a login the list is: greeting, EHLO,
// STARTTLS, handshake, EHLO again, AUTH, mails, QUIT, end of TLS.
void TClientSmtp::ConstruireTaches(TListeTachesClientSmtp& AListe) {
  // With implicit TLS even the greeting comes encrypted, so the handshake precedes it.
  if (!FConfigSmtp.SansChiffrement && FConfigSmtp.TLSImplicite)
    AListe.Ajouter(std::make_unique<TTacheDebutTLS>(*this, false));
  AListe.Ajouter(std::make_unique<TTacheAnnonceServeur>(*this));
  AListe.Ajouter(std::make_unique<TTacheEhlo>(*this, false));
  if (!FConfigSmtp.SansChiffrement && !FConfigSmtp.TLSImplicite) {
    AListe.Ajouter(std::make_unique<TTacheStartTls>(*this));
    AListe.Ajouter(std::make_unique<TTacheDebutTLS>(*this, true));
    // An SMTP server announces its extensions anew once encrypted, and many offer AUTH only then.
    AListe.Ajouter(std::make_unique<TTacheEhlo>(*this, true));
  }
  if (!FMethodesAuthAcceptees.EstVide()) {
    AListe.Ajouter(std::make_unique<TTacheAuth>(*this));
    FESmtp = true;
  }
  if (!FModeDecouverte) AListe.Ajouter(std::make_unique<TTacheEnvoiCourriers>(*this));
  AListe.Ajouter(std::make_unique<TTacheQuit>(*this));
  // Added to sessions in clear too; TerminerTLS does nothing without a context.
  AListe.Ajouter(std::make_unique<TTacheFinTLS>(*this));
}

void TClientSmtp::EnvoyerTout() { FSequenceur->Derouler(); }

void TClientSmtp::DemanderInterruption(StringView ARaison) {
  {
    std::lock_guard verrou(FVerrouInterruption);
    FMessageInterruption = Format(RS_EnvoiCourriersInterrompu, {String(ARaison)});
  }
  // Set after the message, with release order: a session that sees the flag finds the text already
  // in place.
  FInterruptionDemandee.store(-1, std::memory_order_release);
}

String TClientSmtp::MessageInterruption() const {
  std::lock_guard verrou(FVerrouInterruption);
  return FMessageInterruption;
}

void TClientSmtp::Tracer(StringView ATexte) { FCallBack->TraiterTrace(FCaviardage(ATexte)); }

void TClientSmtp::SignalerErreur(const String& AMessage, bool AArreter) {
  // Once QUIT is marked, an error no longer changes the outcome of the session and is only traced.
  if (FApresQuit)
    Tracer(Concatener(kTraceExceptionIgnoree, AMessage));
  else
    FCallBack->TraiterErreur(AMessage);
  if (AArreter && !FFermetureCanalDemandee) {
    // Raised before the stop is asked for, so that the closing is not taken for a hang-up by the
    // server, and the stop is asked for once.
    FFermetureCanalDemandee = true;
    FSequenceur->DemanderArret(true);
  }
}

void TClientSmtp::SignalerEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterEchecCourrierEnvoye(AMessage, ACourrier);
}

void TClientSmtp::SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterSuccesCourrierEnvoye(ACourrier);
}

bool TClientSmtp::CourrierSuivant(TypeCourrierSmtp& ACourrier) {
  // A used-up batch is replaced by the next one. With a batch of two mails and then an empty one,
  // three calls give true, true, false, and the owner is asked at the first and the third. A call
  // after the end asks it again.
  if (FIndiceProchainCourrier >= static_cast<int>(FCourriers.size())) {
    FCourriers = FCallBack->FournirCourriers();
    FIndiceProchainCourrier = 0;
  }
  if (FIndiceProchainCourrier >= static_cast<int>(FCourriers.size())) return false;
  ACourrier = FCourriers[FIndiceProchainCourrier++];
  return true;
}

// ---------------------------------------------------------------------------------------------
// TLS.

void TClientSmtp::DebuterTLS() {
  if (FContexteSecurite) return;
  Tracer(kTraceNegociationTls);
  // Discovery accepts the old versions in order to find out which one the server negotiates;
  // EchangeTLSTermine records the answer.
  const bool anciennes = FModeDecouverte || FConfigSmtp.AccepterAnciennesVersionsTLS;
  Ref<IInfoIdentificationTLS> identification = CreerIdentificationTLSClient(
      FConfigSmtp.NomServeur, anciennes, nullptr,
      ISC_REQ_STREAM | ISC_REQ_CONFIDENTIALITY | ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT);
  // From here on commands are encrypted and received bytes go to the context, so the reply to
  // STARTTLS must have been read before.
  FContexteSecurite = CreerContexteSecuriteTLS(identification);
  FContexteSecurite->Demarrer();
}

bool TClientSmtp::EchangeTLSTermine() {
  // The flag holds only until the next reception, which computes it again; the task has to ask
  // during the same pass.
  if (FDernierEchangeTLSComplet && FContexteSecurite) {
    bool ancienne = false;
    const String description = FContexteSecurite->Description(ancienne);
    Tracer(Concatener(kTraceInfoTls, description));
    if (FModeDecouverte) FConfigSmtp.AccepterAnciennesVersionsTLS = ancienne;
  }
  return FDernierEchangeTLSComplet;
}

void TClientSmtp::TerminerTLS() {
  if (!FContexteSecurite) return;
  Tracer(kTraceFinTls);
  // The context is kept, so that EmettreDonnees can still collect what the closing leaves to send.
  FContexteSecurite->Fermer();
}

// ---------------------------------------------------------------------------------------------
// Bytes and lines.

String TClientSmtp::TexteTrace(StringView ATexte) {
  String texte;
  texte.reserve(ATexte.size() + 16);
  for (char16_t c : ATexte) {
    if (c == u'\r')
      texte += u"<cr>";
    else if (c == u'\n')
      texte += u"<lf>\r\n";
    else
      texte += c;
  }
  // "250 OK\r\n" has become "250 OK<cr><lf>\r\n"; the last line end goes, those between pipelined
  // commands stay.
  if (texte.ends_with(u"\r\n")) texte.resize(texte.size() - 2);
  return texte;
}

void TClientSmtp::EnvoyerCommande(StringView ATexte) {
  Tracer(Concatener(kTraceCommande, TexteTrace(ATexte)));
  // ASCII until the server announces SMTPUTF8, then UTF-8, for commands and replies alike. This
  // method only queues: nothing leaves before EmettreDonnees.
  const TBytes octets = FEncodage->GetBytes(ATexte);
  if (FContexteSecurite)
    FContexteSecurite->Chiffrer(octets);
  else
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), octets.begin(), octets.end());
}

void TClientSmtp::EmettreDonnees(THandleCanal ACanal) {
  if (FContexteSecurite) {
    const TBytes sortie = FContexteSecurite->RecupererDonneesAEmettre();
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), sortie.begin(), sortie.end());
  }
  if (FDonneesAEnvoyer.empty()) return;
  Tracer(Format(kTraceOctetsEmis, {static_cast<int>(FDonneesAEnvoyer.size())}));
  TBytes donnees = std::move(FDonneesAEnvoyer);
  FDonneesAEnvoyer.clear();
  FSequenceur->DemanderEnvoiDonnees(ACanal, std::move(donnees), kIdEchangeSmtp);
}

void TClientSmtp::RecevoirDonnees(const TBytes& ADonnees) {
  Tracer(Format(kTraceOctetsRecus, {static_cast<int>(ADonnees.size())}));
  // The lines already taken leave now, once per reception rather than once per line.
  if (FDebutNonLu > 0) {
    FDonneesRecues.erase(FDonneesRecues.begin(), FDonneesRecues.begin() + static_cast<ptrdiff_t>(FDebutNonLu));
    // The search position is never before FDebutNonLu, so the subtraction cannot wrap: 10 and 14
    // become 0 and 4.
    FPositionRecherche -= FDebutNonLu;
    FDebutNonLu = 0;
  }
  if (FContexteSecurite) {
    const bool etabliAvant = FContexteSecurite->Etat() == TypeEtatContexteTLS::ECT_Etabli;
    FContexteSecurite->AjouterDonneesRecues(ADonnees);
    // True only for the reception during which the context becomes established.
    FDernierEchangeTLSComplet = !etabliAvant && FContexteSecurite->Etat() == TypeEtatContexteTLS::ECT_Etabli;
    const TBytes clair = FContexteSecurite->RecupererDonnees();
    FDonneesRecues.insert(FDonneesRecues.end(), clair.begin(), clair.end());
  } else {
    FDonneesRecues.insert(FDonneesRecues.end(), ADonnees.begin(), ADonnees.end());
  }
}

String TClientSmtp::ExtraireLigne() {
  const uint8_t* octets = FDonneesRecues.data();
  const size_t taille = FDonneesRecues.size();
  // A LF ends a line when a CR of the same line comes just before it.
  size_t fin = std::max(FPositionRecherche, FDebutNonLu + 1);
  // The search starts at the line's second byte at the earliest, so fin - 1 stays inside the line.
  // In "a\nb\r\n" the LF at 1 follows an "a" and is passed over; the one at 4 follows a CR and
  // ends a line of 5 bytes.
  for (;;) {
    const void* lf = fin < taille ? std::memchr(octets + fin, '\n', taille - fin) : nullptr;
    if (!lf) {
      // A CR LF split between two receptions is still found: after "250 OK\r" the search resumes
      // at 7, where the LF arrives, and looks back at the CR at 6.
      FPositionRecherche = taille;
      // An endless line is refused without waiting for its end, which bounds the buffer.
      if (taille - FDebutNonLu > kTailleMaxLigneSmtp)
        throw EReponseSmtpHorsLimites(Format(RS_LigneSmtpTropLongue, {static_cast<int>(kTailleMaxLigneSmtp)}));
      return {};
    }
    fin = static_cast<size_t>(static_cast<const uint8_t*>(lf) - octets);
    if (octets[fin - 1] == '\r') break;
    ++fin;
  }
  const size_t tailleLigne = fin + 1 - FDebutNonLu;
  // The test above sees only unfinished lines; this one catches a long line whose end has already
  // arrived.
  if (tailleLigne > kTailleMaxLigneSmtp)
    throw EReponseSmtpHorsLimites(Format(RS_LigneSmtpTropLongue, {static_cast<int>(kTailleMaxLigneSmtp)}));
  String ligne = FEncodage->GetString(std::span<const uint8_t>(octets + FDebutNonLu, tailleLigne));
  FDebutNonLu = fin + 1;
  FPositionRecherche = FDebutNonLu;
  if (FDebutNonLu == taille) {
    FDonneesRecues.clear();
    FDebutNonLu = FPositionRecherche = 0;
  }
  // Counted before the test for the last line, so that line counts too: a reply of 1000 lines
  // passes, the 1001st raises.
  ++FLignesReponse;
  FOctetsReponse += tailleLigne;
  if (FLignesReponse > kLignesMaxReponseSmtp || FOctetsReponse > kTailleMaxReponseSmtp)
    throw EReponseSmtpHorsLimites(Format(
        RS_ReponseSmtpTropLongue, {static_cast<int>(kTailleMaxReponseSmtp), static_cast<int>(kLignesMaxReponseSmtp)}));
  // Zero marks the last line of a reply: in SMTP "250-SIZE" announces more lines, "250 HELP" ends
  // the reply.
  if (EstLigneDeSuite(ligne) == 0) {
    FLignesReponse = FOctetsReponse = 0;
    // After QUIT the short wait runs from the last write only.
    if (!FApresQuit) DebuterAttenteReponse();
  }
  if (!ligne.empty()) Tracer(Concatener(kTraceReponse, TexteTrace(ligne)));
  return ligne;
}

// ---------------------------------------------------------------------------------------------
// Waits and errors.

void TClientSmtp::DebuterAttenteReponse() { FDebutAttenteReponse = static_cast<int64_t>(LireTickCount()); }

void TClientSmtp::VerifierDelaiAttente() {
  // A start of 0 means that no wait is running.
  if (FFermetureCanalDemandee || FDebutAttenteReponse == 0) return;
  // Settings without a time-out (0, or saved before it existed) wait the default, not nothing.
  const int64_t limite =
      FApresQuit ? kAttenteApresQuit : (FConfigSmtp.TimeOut > 0 ? FConfigSmtp.TimeOut : kTimeOutSmtpParDefaut);
  // With a start at 5000 and a time-out of 30000 the session still waits at 35000 and gives up at
  // 35001.
  if (static_cast<int64_t>(LireTickCount()) <= FDebutAttenteReponse + limite) return;
  FFermetureCanalDemandee = true;
  if (FApresQuit)
    Tracer(RS_DelaiAttenteServeurSmtpDepasse);
  else
    FCallBack->TraiterErreur(String(RS_DelaiAttenteServeurSmtpDepasse));
  // The tasks are not cancelled here; TraiterFermetureCanal does it when the channel closes.
  FSequenceur->DemanderArret(true);
}

// ---------------------------------------------------------------------------------------------
// What the server offers.

void TClientSmtp::TraiterExtensionEhlo(StringView ATexte) {
  if (ATexte == u"PIPELINING\r\n") {
    FSupportePipeLining = true;
  } else if (ATexte == u"STARTTLS\r\n") {
    FSupporteStartTLS = true;
  } else if (ATexte == u"SMTPUTF8\r\n") {
    FSupporteSmtpUtf8 = true;
    FEncodage = &TEncoding::UTF8();
  } else if (!FMethodesAuthAcceptees.EstVide() && ATexte.starts_with(u"AUTH")) {
    String methodes(ATexte.substr(4));
    const size_t fin = methodes.find(u"\r\n");
    // Each name is searched with a space on both sides, so the line end becomes a space, as does
    // the "=" of the older form: "AUTH=LOGIN PLAIN\r\n" ends up as " LOGIN PLAIN ". A longer name
    // that merely begins with PLAIN does not match.
    if (fin != String::npos) methodes.replace(fin, 2, u" ");
    if (!methodes.empty() && methodes[0] == u'=') methodes[0] = u' ';
    // The index doubles as the enumeration value, so the table of names must keep the
    // enumeration's order.
    for (uint8_t i = 0; i < 4; ++i)
      if (methodes.find(kNomsMethodesAuthSmtp[i]) != String::npos)
        FMethodesAuthSupportees.Inclure(static_cast<TypeMethodeAuthSmtp>(i));
  }
}

TypeMethodeAuthSmtp TClientSmtp::ChoisirMethodeAuth() const {
  // The enumeration's order is the preference, whatever order the server used: "LOGIN PLAIN" still
  // gives PLAIN.
  for (uint8_t i = 0; i < 4; ++i) {
    const auto methode = static_cast<TypeMethodeAuthSmtp>(i);
    if (FMethodesAuthSupportees.Contient(methode) && FMethodesAuthAcceptees.Contient(methode)) return methode;
  }
  // Without any AUTH announced PLAIN is tried anyway, but never in clear unless the settings say so.
  if (FMethodesAuthSupportees.EstVide() && FMethodesAuthAcceptees.Contient(masPlain) &&
      (FContexteSecurite || FConfigSmtp.SansChiffrement))
    return masPlain;
  // Also reached with OAuth when no AUTH was announced: only PLAIN is ever tried unannounced.
  throw Exception(String(RS_MethodeAuthSmtpNonSupportee));
}

bool TClientSmtp::AjusterConfigDecouverte() {
  if (!FModeDecouverte) return false;
  FConfigSmtp.AvecAuthentification = !FMethodesAuthSupportees.EstVide();
  // The kind in the settings is kept when the server offers one of its methods. Otherwise the
  // first kind that fits replaces it: OAuth against a server offering only PLAIN becomes
  // gasIdentifiantMotDePasse.
  if (!FMethodesAuthSupportees.EstVide() &&
      (FMethodesAuthSupportees * MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification)).EstVide()) {
    for (auto genre : {gasIdentifiantMotDePasse, gasOAuth})
      if (!(FMethodesAuthSupportees * MethodesAuthDuGenre(genre)).EstVide()) {
        FConfigSmtp.GenreAuthentification = genre;
        break;
      }
  }
  return true;
}

}  // namespace orv
