// The TCP link with the network controller: one socket component of the loop thread carrying
// orders in TCP frames. TCommunicationTcp is what the client side (the console's link) and the
// server side (the peer the controller runs) share: activation, the events its owner handles,
// sending orders and host descriptions, reading a socket's bytes into frames, writing frames with
// the emission buffer behind, the error relay and the handling of format failures.
//
// Everything runs on the thread of the message loop given at creation: the notifications of the
// socket component come there one at a time and may nest (a write during a read); the buffers are
// held around each use so that a connection closed by a nested notification does not free them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "comm/channels/AbonneCommunication.h"
#include "comm/tcp/EnvoiHost.h"
#include "comm/tcp/TableClientsConnectes.h"
#include "comm/tcp/TramesTcp.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/ComposantsSocket.h"

namespace orv {

class TBoucleMessages;
class TCommunicationTcp;

using TSurActivation = std::function<void(TCommunicationTcp& ASender)>;
using TRemplirHostClient =
    std::function<void(TCommunicationTcp& ASender, TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient)>;
using TRemplirHostServeur = std::function<void(TCommunicationTcp& ASender, TypeIdentConnexion AIdentConnexion,
                                               TEnvoiHostServeurMinimal& AHostServeur)>;
using TSurReceptionHostClient = std::function<void(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient)>;
using TSurReceptionHostServeur = std::function<bool(TypeIdentConnexion AIdentConnexion, const sockaddr_in& AAdresse,
                                                    TEnvoiHostServeurMinimal& AHostServeur)>;
using TSurConnexionInterne = std::function<void(TCommunicationTcp& ASender, TypeIdentConnexion AIdentConnexion,
                                                TypeIdentConnexion AIdentConnexionServeur)>;
using TSurDeconnexionInterne = std::function<void(TypeIdentConnexion AIdentConnexion)>;
using TSurCommunicationPreteTcp =
    std::function<void(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentDirect,
                       TypeIdentConnexion AIdentServeurDonnees, TypeIdentConnexion AIdentServeurAutre)>;
using TSurErreurSocket = std::function<void(TCommunicationTcp& ASender, TConnexionSocket& ASocket,
                                            TypeErreurSocket AErreurEvenement, int& ACodeErreur)>;
using TOnExecutionOrdreReseau = std::function<void(TCommunicationTcp& ASender, const sockaddr_in& AAdresseEmetteur,
                                                   TypeIdentConnexion AIdentConnexion, TBytes& AParametre)>;

// Bytes waiting in a connection's emission buffer beyond which its socket is closed.
inline constexpr int64_t kTailleMaxBufferEmission = 0x1F400000;

// The file of the socket buffer sizes, in the application's parameter folder.
inline constexpr StringView kNomFichierConfigReseau = u"ConfigReseau.ini";
// Sizes in bytes of section "sockets", keys "rcvbuf" and "sndbuf" (KiB in the file); 0 for both
// when the file is missing or cannot be read, 0 for a key that is absent or not a number.
void LireConfigReseau(StringView ADossierParametres, int32_t& AReception, int32_t& AEnvoi);

// Reads and writes a connection of the socket component for the byte queues.
class TSocketOctetsConnexion final : public ISocketOctets {
public:
  explicit TSocketOctetsConnexion(TConnexionSocket& ASocket) : FSocket(ASocket) {}
  int32_t OctetsEnAttente() override { return FSocket.OctetsEnAttente(); }
  int32_t Recevoir(void* ATampon, int32_t ATaille) override { return FSocket.Recevoir(ATampon, ATaille); }
  int32_t Envoyer(const void* ATampon, int32_t ATaille) override { return FSocket.Envoyer(ATampon, ATaille); }

private:
  TConnexionSocket& FSocket;
};

class TCommunicationTcp : public TFormatTramesTcp {
public:
  // ABoucle: the loop of the thread that will own the socket component. AHorloge: the tick
  // count of the read watchdog; nullptr reads the console's clock.
  explicit TCommunicationTcp(TBoucleMessages& ABoucle, SourceTickCount AHorloge = nullptr);
  ~TCommunicationTcp() override;

  // True when already active; else activates and raises SurActivation on success.
  bool Activer();
  // True when already inactive; else deactivates and raises SurDesactivation on success.
  bool Desactiver();

  bool Actif() const { return FActif; }
  const sockaddr_storage& AdresseServeur() const { return FAdresseServeur; }
  // Raises "Impossible de modifier l'adresse après avoir activé la communication" while active.
  void SetAdresseServeur(const sockaddr_storage& AAdresse);
  // The server address as text and its port; empty and 0 for another family than IPv4 and IPv6.
  void GetAdresseEtPortServeur(String& AAdresse, uint16_t& APort) const;

  // Beyond this many bytes waiting to be sent, a socket is closed (tests lower it).
  int64_t TailleMaxBufferEmission = kTailleMaxBufferEmission;

  // The folder where "ConfigReseau.ini" is looked for (the application's parameter folder, given
  // by its owner); empty: the system's sizes are kept.
  String DossierParametres;

  TypeGenreApplicationKerbel GenreApplication = GAI_Indefini;
  TypeProduitKerbel GenreProduit = PKB_NONASSIGNE;
  String NomApplication;
  TSurActivation SurActivation, SurDesactivation;
  TRemplirHostClient OnRemplirInfosHostClient;
  TRemplirHostServeur OnRemplirInfosHostServeur;
  TSurReceptionHostClient OnReceptionHostClient;
  TSurReceptionHostServeur OnReceptionHostServeur;
  TOnExecutionOrdreReseau ExecuterOrdreReseau;
  TSurConnexionInterne SurConnexion;
  TSurDeconnexionInterne SurDeconnexion;
  TSurCommunicationPreteTcp SurCommunicationPrete;
  TSurErreurSocket SurErreurSocket;
  Ref<IAbonneCommunication> AbonneCommunication;

  int32_t CodeErreur() const { return FCodeErreur; }
  TypeErreurSocket ErreurEvenement() const { return FErreurEvenement; }

  // Sending orders: the pieces are joined from the last to the first and the list emptied.
  void EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TListeMorceaux& ABuffer);
  void EnvoyerOrdreRecord(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, const void* ABuffer, size_t ATaille);
  void EmettreOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer);

  void EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, const TEnvoiHostClient& AHostClient,
                         TypeVersionHostClient AVersionFormatHost);
  void EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion, const TEnvoiHostServeurMinimal& AHostServeur,
                          TypeVersionHostServeur AVersionFormatHost);
  // A description of this side, filled by RemplirInfosHostClient.
  void EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, TypeVersionHostClient AVersionFormatHost);
  // A minimal description: OnRemplirInfosHostServeur, then the module's product and kind.
  void EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion, TypeVersionHostServeur AVersionFormatHost);

  virtual void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer) = 0;
  virtual TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdentClient) = 0;
  virtual String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) = 0;

  // Whether a buffer's count is to be traced (its unread bytes when the trace is on), else 0.
  int64_t TailleBufferTrace(const TBufferDynamique* ABuffer) const;
  // Releases one hold on the buffer and clears the variable when that freed it.
  static void LibererBuffer(TBufferDynamique*& ABuffer);

protected:
  EMauvaisFormatEchangeDonneesException CreerExceptionFormat(int32_t AIdentConnexion, StringView ARaison) override;
  virtual void TraiterErreurFormat(TConnexionSocket* ASocket, TypeIdentConnexion AIdentConnexion,
                                   bool AConnexionPrete, const String& ANomCanal, const String& AMessage);
  virtual void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, TBytes&& ATrame) = 0;
  virtual bool ActiverCommunication() = 0;
  virtual bool DesactiverCommunication();
  virtual void RemplirInfosHostClient(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient);
  virtual bool TrouverBufferSocket(TConnexionSocket* ASocket, int AIndex, TBufferDynamique*& ABuffer,
                                   int32_t& AIdentSocket) = 0;
  virtual void ConnexionSocket(TConnexionSocket& ASocket) = 0;
  virtual void DeconnexionSocket(TConnexionSocket& ASocket) = 0;
  virtual void GestionExceptionErreurCommunication(TConnexionSocket* ASocket, const std::exception& AException);
  virtual void FermerSocket(TConnexionSocket* ASocket) = 0;
  // The base frees the previous component and marks the new one valid.
  virtual void CreerSocket();
  virtual void LibererSocket();
  virtual String GetInfoConnexion(const TypeClientIP* AInfosClient) = 0;

  void TransmettreOrdreReseau(const sockaddr_in& AAdresse, TypeIdentConnexion AIdentConnexion,
                              TBytes&& ADonnees) override;
  bool EstActif() const override { return FActif; }

  // The read notification (also run by the client's watchdog).
  void SurLectureSocket(TConnexionSocket& ASocket);
  // The write notification: the emission buffer goes out, older bytes first.
  void SurEcritureSocket(TConnexionSocket& ASocket);
  // Sends directly while the emission buffer is empty, queues what the socket does not take.
  void EcrireSurSocket(TConnexionSocket& ASocket, const uint8_t* AOctets, size_t ACount);
  // Records the error and raises SurErreurSocket while the socket is valid; clears it otherwise.
  void RelaisErreurSocket(TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACodeErreur);
  // Runs a notification handler; an exception goes to GestionExceptionErreurCommunication.
  void Proteger(TConnexionSocket* ASocket, const std::function<void()>& ATraitement);
  void TracerModule(int ANiveau, StringView AFormat, std::initializer_list<FormatArg> AArgs);
  static sockaddr_in AdresseIPv4(const sockaddr_storage& AAdresse);

  TBoucleMessages& FBoucle;
  SourceTickCount FHorloge;
  bool FActif = false;
  sockaddr_storage FAdresseServeur{};
  bool FSocketValide = false;
  int32_t FCodeErreur = 0;
  TypeErreurSocket FErreurEvenement = eeGeneral;
  uint64_t FTickCountAlerteAbsenceLectureSocket = 0;
  bool FAlerteAbsenceLecturePremierPassage = true;
};

}  // namespace orv
