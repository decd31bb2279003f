// The frames of the TCP link with the network controller. Each order (an id, the connection it
// concerns and its bytes) travels as one frame: the signature 05 "KerbNet", a flag (1: the content
// is a zlib stream, 7: stored raw), the int32 length of the content, then the content, which
// repeats the signature and the flag, then gives the order id, the connection ident and the size
// of the order's data. Only the network order, which carries a channel's message blocks, is
// stored raw.
//
// TFormatTramesTcp is the part of the TCP module that writes and reads them; the module derives
// from it and supplies its hooks. What it reads comes from the peer: the lengths are checked
// against the frame limit before anything is allocated, inflating stops at the same limit, and
// every failure empties the reception buffer and raises EMauvaisFormatEchangeDonneesException.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "comm/tcp/BufferDynamique.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

class TTraceSimple;

// A connection ident given by the network controller; 0 when none was given yet.
using TypeIdentConnexion = uint32_t;

inline constexpr uint8_t kVersionPaquetTcp = 5;
// The seven letters "KerbNet" in bytes 1 to 7 of the 64-bit signature, byte 0 left for the version.
inline constexpr uint64_t kSignatureKerbNet = 0x74654E6272654B00ULL;
inline constexpr uint64_t kMasqueSignature = 0xFFFFFFFFFFFFFF00ULL;
// Byte 0 of a frame of the channel framing that a newer peer may send.
inline constexpr uint8_t kVersionTrameSequenceur = 0xA0;

inline constexpr uint8_t kDrapeauContenuZlib = 1;
inline constexpr uint8_t kDrapeauContenuBrut = 7;

// The largest content of a frame (500 MiB), compressed or inflated.
inline constexpr int32_t kTailleMaxTrameTcp = 0x1F400000;
inline constexpr size_t kTailleEnTeteTrameTcp = 13;
inline constexpr size_t kTailleEnTeteContenuTcp = 21;
inline constexpr size_t kTailleEnTeteOrdreReseau = 14;

// The order ids.
inline constexpr int32_t CM_ENVOYER_HOST = 6;
inline constexpr int32_t CM_DEMANDER_IDENT_CONNEXION = 0x110001;
inline constexpr int32_t CM_ENVOYER_IDENT_CONNEXION = 0x110002;
inline constexpr int32_t CM_NOTIFDECONNEXIONCLIENTPASSERELLE = 0x110004;
inline constexpr int32_t CM_ENVOYER_OrdreReseau = 0x70003;

// The size limits of a host description.
inline constexpr size_t kTailleMinHost = 10;
inline constexpr size_t kTailleMaxHost = 102400;
// The largest content of a frame before the handshake ends (the ident record given, the host
// description received): the largest order of that step, a host description, with its header and
// what zlib may add, rounded up. A peer that announces more is refused before it sends the rest.
inline constexpr int32_t kTailleMaxTrameAvantIdent = 131072;

// The reason given for an order no one handles.
inline constexpr StringView kMessageOrdreNonTrouve = u"Ordre réseau 0x%x non trouvé";

// The content of a frame does not begin with the signature it should, or its flag does not suit
// its order.
class EMauvaiseVersionPaquet : public Exception {
public:
  EMauvaiseVersionPaquet();
};

// What a peer sent cannot be read; the connection it came on ends.
class EMauvaisFormatEchangeDonneesException : public Exception {
public:
  // The message is "Les données reçues ont un format incorrect (<ARaison>)".
  EMauvaisFormatEchangeDonneesException(int32_t AIdentConnexion, bool AConnexionPrete, String ANomCanal,
                                        StringView ARaison);

  int32_t IdentConnexion() const { return FIdentConnexion; }
  // Whether the connection had already been announced to the communication subscriber.
  bool ConnexionPrete() const { return FConnexionPrete; }
  const String& NomCanal() const { return FNomCanal; }

private:
  int32_t FIdentConnexion;
  bool FConnexionPrete;
  String FNomCanal;
};

// The ident a server gives a connection (order CM_ENVOYER_IDENT_CONNEXION, 16 bytes).
struct TypeEnvoiIdentConnexion {
  // 0 when it concerns the receiving client itself, else the relay's local ident of a relayed client.
  uint32_t IdentLocal = 0;
  uint32_t IdentFinal = 0;
  uint32_t IdentSrvDonnees = 0;
  uint32_t IdentSrvAutre = 0;
};
TBytes EcrireEnvoiIdentConnexion(const TypeEnvoiIdentConnexion& AEnvoi);
// False when the data are not exactly 16 bytes.
bool LireEnvoiIdentConnexion(std::span<const uint8_t> ADonnees, TypeEnvoiIdentConnexion& AEnvoi);

// A relay asks an ident for one of its clients (order CM_DEMANDER_IDENT_CONNEXION).
struct TypeParametresDemandeIdentConnexionAvecCanal {
  uint32_t IdentConnexionClient = 0;  // the relay's own ident for its client
  sockaddr_in AdresseIpClient{};      // the client's IPv4 socket address, 16 bytes as stored
  String NomCanal;                    // the client's connection description
};
TBytes EcrireDemandeIdentConnexion(const TypeParametresDemandeIdentConnexionAvecCanal& ADemande);
// True only when reading the request consumes the data exactly.
bool LireDemandeIdentConnexion(std::span<const uint8_t> ADonnees,
                               TypeParametresDemandeIdentConnexionAvecCanal& ADemande);

// The 14 bytes before a channel's bytes in a network order.
struct TypeEnteteOrdreReseau {
  uint8_t Version = kVersionPaquetTcp;
  int32_t IdentCanal = 0;  // the frame's connection ident
  uint32_t Taille = 0;     // the channel bytes that follow
};
void EcrireEnteteOrdreReseau(const TypeEnteteOrdreReseau& AEntete, uint8_t* AOctets);
// The header at the start of the data; false when they hold fewer than 14 bytes.
bool LireEnteteOrdreReseau(std::span<const uint8_t> ADonnees, TypeEnteteOrdreReseau& AEntete);

// The pieces of an order's data, in the order EnvoyerOrdre joins them: the last one first.
using TListeMorceaux = std::vector<TBytes>;

// The frame of an order. The pieces are joined from the last to the first and the list is
// emptied; every order but CM_ENVOYER_OrdreReseau is compressed.
TBytes ConstruireTrameTcp(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TListeMorceaux& ABuffer);
// The frame of a network order carrying a channel's bytes: its 14-byte header, then the bytes.
TBytes ConstruireTrameOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer);

class TFormatTramesTcp {
public:
  TFormatTramesTcp() = default;
  virtual ~TFormatTramesTcp() = default;
  TFormatTramesTcp(const TFormatTramesTcp&) = delete;
  TFormatTramesTcp& operator=(const TFormatTramesTcp&) = delete;

  // Lines of level 1 tell the failures of the reader; borrowed, nil for none.
  void SetTraceFormatEchanges(TTraceSimple* ATrace) { FTraceFormatEchanges = ATrace; }
  TTraceSimple* TraceFormatEchanges() const { return FTraceFormatEchanges; }

  // Takes at most one frame from the reception buffer of the socket AIdentSocket. True when an
  // order was decoded and is to be handled; false when more bytes are needed or the order is not
  // to be handled. Raises EMauvaisFormatEchangeDonneesException (the buffer then emptied).
  bool ExtraireTrame(TBufferDynamique& ABuffer, int32_t AIdentSocket, TypeIdentConnexion& AIdentConnexion,
                     int32_t& AOrdreId, TBytes& ADonnees);
  // While the module is active: one frame, then its dispatch, until either says to stop.
  void TraiterBufferReception(TBufferDynamique& ABuffer, const sockaddr_in& AAdresse, int32_t AIdentSocket);

  // The dispatch of the orders both sides know: CM_ENVOYER_HOST is accepted, a network order
  // handed to TransmettreOrdreReseau, any other order refused. The client and the server handle
  // their own orders first.
  virtual bool TraiterOrdre(const sockaddr_in& AAdresse, int32_t AIdentSocket, TypeIdentConnexion AIdentConnexion,
                            int32_t AOrdreId, TBytes& ADonnees);
  // Refuses, for the order's connection, data whose size does not suit the order (host
  // description, ident record, relayed client gone, ident request).
  void VerifierDonneesOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, std::span<const uint8_t> ADonnees);

protected:
  // The format failure of a connection; the module fills what it knows of it.
  virtual EMauvaisFormatEchangeDonneesException CreerExceptionFormat(int32_t AIdentConnexion, StringView ARaison);
  // A frame of the channel framing from a newer peer; false refuses it.
  virtual bool TraiterTrameSequenceur(TBytes&& ADonnees);
  // The channel bytes of a network order.
  virtual void TransmettreOrdreReseau(const sockaddr_in& AAdresse, TypeIdentConnexion AIdentConnexion,
                                      TBytes&& ADonnees);
  virtual bool EstActif() const { return true; }
  // The largest content a frame of the socket AIdentSocket may announce, at the step its connection
  // is at: kTailleMaxTrameAvantIdent during the handshake, kTailleMaxTrameTcp after.
  virtual int32_t TailleMaxTrame(int32_t AIdentSocket);

  [[noreturn]] void ErreurFormat(int32_t AIdentConnexion, StringView ARaison);

private:
  bool LireTrame(TBufferDynamique& ABuffer, int32_t AIdentSocket, TypeIdentConnexion& AIdentConnexion,
                 int32_t& AOrdreId, TBytes& ADonnees);
  // The content inflates to at most ATailleMax bytes.
  bool DecoderContenu(uint8_t ADrapeau, TBytes&& AContenu, int32_t ATailleMax, TypeIdentConnexion& AIdentConnexion,
                      int32_t& AOrdreId, TBytes& ADonnees);
  void Tracer(StringView ATrace);

  TTraceSimple* FTraceFormatEchanges = nullptr;
};

}  // namespace orv
