/*
 * Carries orders over TCP connections and reports failures to a subscriber. An outgoing order is
 * built into a frame and handed to EnvoyerDonneesBrutes; EcrireSurSocket sends bytes at once when
 * nothing is queued and leaves the rest in the emission buffer, which SurEcritureSocket drains.
 * Incoming bytes pass through SurLectureSocket into the reception buffer, then to
 * TraiterBufferReception. CreerSocket and LibererSocket switch FSocketValide, which the direct
 * send loop and the error relay consult.
 */
#include "comm/tcp/CommunicationTcp.h"

#include <algorithm>
#include <cstring>

#include "foundation/logging/TraceSimple.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/IniFiles.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/channels/IdentiteMachine.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView kAdresseApresActivation = u"Impossible de modifier l'adresse après avoir activé la communication";
constexpr size_t kTailleMorceauEnvoi = 0x100000;

}  // namespace

void LireConfigReseau(StringView ADossierParametres, int32_t& AReception, int32_t& AEnvoi) {
  AReception = 0;
  AEnvoi = 0;
  if (ADossierParametres.empty()) return;
  try {
    const TMemIniFile ini(TPath::Combine({ADossierParametres, kNomFichierConfigReseau}));
    auto lire = [&](StringView ACle) {
      int32_t valeur = 0;
      // The values are in units of 1024 bytes: 64 gives 65536. The upper bound keeps the product
      // within int32_t, since 0x1FFFFF * 1024 is 2147482624 and one unit more would overflow. Text
      // that is no number, zero, negative or too large counts as 0, like an absent key.
      if (!TryStrToInt(ini.ReadString(u"sockets", ACle, u"0"), valeur) || valeur <= 0 || valeur > 0x1FFFFF) return 0;
      return valeur * 1024;
    };
    AReception = lire(u"rcvbuf");
    AEnvoi = lire(u"sndbuf");
  } catch (const std::exception&) {
    // Both are reset because the first value may already have been stored when the exception came;
    // the caller gets either the two settings read or two zeros.
    AReception = 0;
    AEnvoi = 0;
  }
}

TCommunicationTcp::TCommunicationTcp(TBoucleMessages& ABoucle, SourceTickCount AHorloge)
    : FBoucle(ABoucle), FHorloge(AHorloge ? AHorloge : &LireTickCount) {}

TCommunicationTcp::~TCommunicationTcp() = default;

// Calling it while active does nothing and reports success. FActif is updated before SurActivation
// runs, so the handler sees the module as active; a failed activation leaves it inactive and
// raises no event.
bool TCommunicationTcp::Activer() {
  if (FActif) return true;
  const bool resultat = ActiverCommunication();
  FActif = resultat;
  if (resultat && SurActivation) SurActivation(*this);
  return resultat;
}

bool TCommunicationTcp::Desactiver() {
  if (!FActif) return true;
  const bool resultat = DesactiverCommunication();
  // A refusal leaves the module active, and the event is raised only after a deactivation that
  // succeeded.
  FActif = !resultat;
  if (resultat && SurDesactivation) SurDesactivation(*this);
  return resultat;
}

bool TCommunicationTcp::DesactiverCommunication() {
  FActif = false;
  return true;
}

// The address can change only while inactive; afterwards an exception is thrown and the stored
// address stays.
void TCommunicationTcp::SetAdresseServeur(const sockaddr_storage& AAdresse) {
  if (FActif) throw Exception(String(kAdresseApresActivation));
  FAdresseServeur = AAdresse;
}

void TCommunicationTcp::GetAdresseEtPortServeur(String& AAdresse, uint16_t& APort) const {
  // The outputs are cleared first, so an address of neither IPv4 nor IPv6 family, such as one not
  // yet set, gives an empty text and port 0.
  AAdresse.clear();
  APort = 0;
  if (FAdresseServeur.ss_family == kFamilleIPv4) {
    const sockaddr_in a = AdresseSocketIPv4(FAdresseServeur);
    AAdresse = Format(u"%d.%d.%d.%d", {a.sin_addr[0], a.sin_addr[1], a.sin_addr[2], a.sin_addr[3]});
    APort = PortIPv4(FAdresseServeur);
  } else if (FAdresseServeur.ss_family == kFamilleIPv6) {
    const sockaddr_in6 a = AdresseSocketIPv6(FAdresseServeur);
    AAdresse = UTF8ToString(OctetsIPv6VersTexte(a.sin6_addr));
    APort = PortIPv6(FAdresseServeur);
  }
}

// Gives an all-zero address for any other family, so a caller with an IPv6 peer gets no IPv4
// address to use. The copy avoids reading the storage through a pointer of another type.
sockaddr_in TCommunicationTcp::AdresseIPv4(const sockaddr_storage& AAdresse) {
  sockaddr_in adresse{};
  if (AAdresse.ss_family == kFamilleIPv4) std::memcpy(&adresse, &AAdresse, sizeof adresse);
  return adresse;
}

void TCommunicationTcp::TracerModule(int ANiveau, StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  if (TTraceSimple* trace = TraceFormatEchanges()) trace->FormatterEtTracer(AFormat, AArgs, ANiveau);
}

int64_t TCommunicationTcp::TailleBufferTrace(const TBufferDynamique* ABuffer) const {
  // The size is worked out only when tracing is on; otherwise 0 is returned, so this value serves
  // traces and must not drive any decision about the buffer.
  const TTraceSimple* trace = TraceFormatEchanges();
  return ABuffer && trace && trace->Niveau() > 0 ? ABuffer->Taille() : 0;
}

void TCommunicationTcp::LibererBuffer(TBufferDynamique*& ABuffer) {
  if (ABuffer && ABuffer->ReleaseRef()) ABuffer = nullptr;
}

// ---- Sending

void TCommunicationTcp::EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TListeMorceaux& ABuffer) {
  EnvoyerDonneesBrutes(AIdentConnexion, ConstruireTrameTcp(AIdentConnexion, AOrdreId, ABuffer));
}

void TCommunicationTcp::EnvoyerOrdreRecord(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId,
                                           const void* ABuffer, size_t ATaille) {
  // The record is copied into a single-chunk list so that it takes the same path as any other
  // order; ABuffer has to stay valid only for this call.
  const auto* octets = static_cast<const uint8_t*>(ABuffer);
  TListeMorceaux morceaux;
  morceaux.emplace_back(octets, octets + ATaille);
  EnvoyerOrdre(AIdentConnexion, AOrdreId, morceaux);
}

void TCommunicationTcp::EmettreOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer) {
  EnvoyerDonneesBrutes(AIdentConnexion, ConstruireTrameOrdreReseau(AIdentConnexion, ABuffer));
}

void TCommunicationTcp::EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, const TEnvoiHostClient& AHostClient,
                                          TypeVersionHostClient AVersionFormatHost) {
  TBytes octets;
  AHostClient.Serialiser(AVersionFormatHost, octets);
  EnvoyerOrdreRecord(AIdentConnexion, CM_ENVOYER_HOST, octets.data(), octets.size());
}

void TCommunicationTcp::EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion,
                                           const TEnvoiHostServeurMinimal& AHostServeur,
                                           TypeVersionHostServeur AVersionFormatHost) {
  TBytes octets;
  AHostServeur.Serialiser(AVersionFormatHost, octets);
  EnvoyerOrdreRecord(AIdentConnexion, CM_ENVOYER_HOST, octets.data(), octets.size());
}

void TCommunicationTcp::EnvoyerHostClient(TypeIdentConnexion AIdentConnexion,
                                          TypeVersionHostClient AVersionFormatHost) {
  TEnvoiHostClient host;
  RemplirInfosHostClient(AIdentConnexion, host);
  EnvoyerHostClient(AIdentConnexion, host, AVersionFormatHost);
}

void TCommunicationTcp::EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion,
                                           TypeVersionHostServeur AVersionFormatHost) {
  TEnvoiHostServeurMinimal host;
  if (OnRemplirInfosHostServeur) OnRemplirInfosHostServeur(*this, AIdentConnexion, host);
  // Set after the handler, so these two fields come from this object whatever the handler wrote in
  // them.
  host.FGenreProduit = GenreProduit;
  host.FGenreApplication = GenreApplication;
  EnvoyerHostServeur(AIdentConnexion, host, AVersionFormatHost);
}

void TCommunicationTcp::RemplirInfosHostClient(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient) {
  // The handler runs first and supplies the other fields; the machine name and the server's
  // address and port are then overwritten with this side's own values.
  if (OnRemplirInfosHostClient) OnRemplirInfosHostClient(*this, AIdentConnexion, AHostClient);
  AHostClient.FHost = NomCompletMachine();
  uint16_t port = 0;
  GetAdresseEtPortServeur(AHostClient.FAdresseServeurDistant, port);
  AHostClient.FPortServeurDistant = port;
}

void TCommunicationTcp::TransmettreOrdreReseau(const sockaddr_in& AAdresse, TypeIdentConnexion AIdentConnexion,
                                               TBytes&& ADonnees) {
  // Without a handler the network order is dropped silently.
  if (ExecuterOrdreReseau) ExecuterOrdreReseau(*this, AAdresse, AIdentConnexion, ADonnees);
}

// ---- Socket component

void TCommunicationTcp::CreerSocket() {
  LibererSocket();
  FSocketValide = true;
}

void TCommunicationTcp::LibererSocket() { FSocketValide = false; }

void TCommunicationTcp::RelaisErreurSocket(TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACodeErreur) {
  // Once the socket component has been released, a late error is neither recorded nor passed on,
  // and the caller gets a code of 0 back.
  if (!FSocketValide) {
    ACodeErreur = 0;
    return;
  }
  // The code and kind are stored before the event, so a handler can already read them from this
  // object.
  FCodeErreur = ACodeErreur;
  FErreurEvenement = AGenre;
  if (SurErreurSocket) SurErreurSocket(*this, ASocket, AGenre, ACodeErreur);
}

// Runs a treatment and turns its failures into the handling of
// GestionExceptionErreurCommunication. Running out of memory goes on to the caller; its catch must
// stand first, because std::bad_alloc is itself a std::exception.
void TCommunicationTcp::Proteger(TConnexionSocket* ASocket, const std::function<void()>& ATraitement) {
  try {
    ATraitement();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    GestionExceptionErreurCommunication(ASocket, e);
  }
}

void TCommunicationTcp::SurLectureSocket(TConnexionSocket& ASocket) {
  Proteger(&ASocket, [&] {
    // Each read notification moves this limit to 300000 ticks after the current reading of
    // FHorloge, even when no buffer is found below.
    FTickCountAlerteAbsenceLectureSocket = FHorloge() + 300000;
    FAlerteAbsenceLecturePremierPassage = true;
    TracerModule(2, u"Lecture socket %d", {ASocket.Descripteur()});
    TBufferDynamique* buffer = nullptr;
    int32_t identSocket = 0;
    if (!TrouverBufferSocket(&ASocket, 1, buffer, identSocket)) return;
    // The extra hold keeps the buffer alive if handling the data closes the connection and its
    // owner releases it; the trace after TraiterBufferReception still reads it. The smart pointer
    // gives the hold back on every way out, exceptions included.
    buffer->AddRef();
    TPtrBufferDynamique tenu(buffer);
    TracerModule(2, u"buffer (avant lecture socket) : %d octets", {TailleBufferTrace(buffer)});
    TSocketOctetsConnexion octets(ASocket);
    buffer->LireSocket(octets);
    TracerModule(2, u"buffer (après lecture socket) : %d octets", {TailleBufferTrace(buffer)});
    // Runs whatever LireSocket returned, so bytes left from an earlier partial frame are looked at
    // again together with the new ones.
    TraiterBufferReception(*buffer, AdresseIPv4(ASocket.AdresseDistante()), identSocket);
    TracerModule(2, u"buffer (après lecture buffer) : %d octets", {TailleBufferTrace(buffer)});
  });
}

void TCommunicationTcp::SurEcritureSocket(TConnexionSocket& ASocket) {
  TBufferDynamique* buffer = nullptr;
  int32_t identSocket = 0;
  // Selector 0 asks for the emission buffer, where SurLectureSocket passes 1 for the reception
  // one. A socket with no buffer is ignored.
  if (!TrouverBufferSocket(&ASocket, 0, buffer, identSocket)) return;
  TracerModule(2, u"Ecriture socket %d (%d octets)", {ASocket.Descripteur(), TailleBufferTrace(buffer)});
  buffer->AddRef();
  TPtrBufferDynamique tenu(buffer);
  TSocketOctetsConnexion octets(ASocket);
  buffer->EcrireSocket(octets);
  if (buffer->EstVide())
    TracerModule(2, u"Tout est écrit", {});
  else
    TracerModule(2, u"Reste à envoyer %d octets", {TailleBufferTrace(buffer)});
}

// Sends what it can now and queues the remainder. Bytes already waiting go out first and the new
// ones are appended behind them, so the peer receives everything in the order of the calls.
void TCommunicationTcp::EcrireSurSocket(TConnexionSocket& ASocket, const uint8_t* AOctets, size_t ACount) {
  TBufferDynamique* buffer = nullptr;
  int32_t identSocket = 0;
  if (!TrouverBufferSocket(&ASocket, 0, buffer, identSocket)) return;
  buffer->AddRef();
  TPtrBufferDynamique tenu(buffer);
  TracerModule(2, u"Ecriture buffer (%d octets) socket %d", {static_cast<int64_t>(ACount), ASocket.Descripteur()});
  bool fermer = false;
  size_t envoyes = 0;
  if (buffer->EstVide()) {
    try {
      // The conditions are tested again before each chunk because a send can end with the socket
      // closed or released. With 2.5 MiB to send, the chunks offered are 1 MiB, 1 MiB and 512 KiB
      // if each is taken whole; a short send only moves the start of the next one, and a result of
      // 0 or less ends the loop.
      while (envoyes < ACount && FSocketValide && ASocket.Connecte()) {
        const size_t morceau = std::min(ACount - envoyes, kTailleMorceauEnvoi);
        const int32_t n = ASocket.Envoyer(AOctets + envoyes, static_cast<int32_t>(morceau));
        if (n <= 0) break;
        envoyes += static_cast<size_t>(n);
      }
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      fermer = true;
      // Marking everything as sent keeps the remainder out of the queue, since the connection is
      // about to be closed.
      envoyes = ACount;
    }
    if (envoyes < ACount)
      TracerModule(2, u"Reste à envoyer %d octets", {static_cast<int64_t>(ACount - envoyes)});
    else
      TracerModule(2, u"Tout est écrit", {});
  } else {
    SurEcritureSocket(ASocket);
  }
  if (envoyes < ACount && ASocket.Connecte()) {
    buffer->Put(AOctets + envoyes, static_cast<int64_t>(ACount - envoyes));
    // The limit is checked after the bytes are queued and must be exceeded, not just reached. A
    // peer that reads too slowly thus loses its connection instead of making the queue grow
    // without end.
    if (buffer->Taille() > TailleMaxBufferEmission) fermer = true;
  }
  // Closing comes last, once nothing more here needs the socket.
  if (fermer) FermerSocket(&ASocket);
}

// ---- Failures

EMauvaisFormatEchangeDonneesException TCommunicationTcp::CreerExceptionFormat(int32_t AIdentConnexion,
                                                                              StringView ARaison) {
  // Only builds the exception, with the connection's information looked up from its identifier;
  // throwing it is left to the caller.
  return EMauvaisFormatEchangeDonneesException(AIdentConnexion, false,
                                               GetInfoConnexionDepuisIdent(static_cast<TypeIdentConnexion>(AIdentConnexion)),
                                               ARaison);
}

void TCommunicationTcp::TraiterErreurFormat(TConnexionSocket*, TypeIdentConnexion AIdentConnexion,
                                            bool AConnexionPrete, const String& ANomCanal, const String& AMessage) {
  // The local reference keeps the subscriber alive through the three calls, even if one of them
  // replaces AbonneCommunication.
  const Ref<IAbonneCommunication> abonne = AbonneCommunication;
  if (!abonne) return;
  const auto canal = static_cast<THandleCanal>(AIdentConnexion);
  // A connection that was not ready has not been announced yet, so its opening is reported first.
  // The subscriber then sees opening, error and closing in that order, and a ready connection
  // gives error and closing only.
  if (!AConnexionPrete) abonne->TraiterOuvertureCanal(canal, ANomCanal);
  abonne->TraiterErreur(canal, AMessage, gecIncompatibilite);
  abonne->TraiterFermetureCanal(canal);
}

void TCommunicationTcp::GestionExceptionErreurCommunication(TConnexionSocket* ASocket,
                                                            const std::exception& AException) {
  // A format failure carries its own connection identifier and channel name and is reported to the
  // subscriber. Any other exception closes the socket, with no message sent from here.
  if (const auto* e = dynamic_cast<const EMauvaisFormatEchangeDonneesException*>(&AException)) {
    TraiterErreurFormat(ASocket, static_cast<TypeIdentConnexion>(e->IdentConnexion()), e->ConnexionPrete(),
                        e->NomCanal(), e->Message());
    return;
  }
  FermerSocket(ASocket);
}

}  // namespace orv
