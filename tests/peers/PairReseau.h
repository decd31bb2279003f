// What the peer programs share: the options every peer takes (where it listens, the roles of its
// interlocutor, key 1 material, product, kind, version and country of the description it gives of
// itself), that description, and the
// connector its interlocutor runs over, either the TCP server module on 127.0.0.1:<port> (each
// direct connection gets its ident and its channel once the console's description has come) or
// the server side of a local channel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/tcp/CommunicationTcpServeur.h"
#include "platform/loop/BoucleMessages.h"

namespace orv {

struct TOptionsPairReseau {
  int Port = 0;
  // A port of 127.0.0.1 where the peer takes the message blocks straight over TCP, as a remote
  // data server does for the console's socket connector (not the controller's link).
  int PortSocket = 0;
  std::string Canal;
  std::string Dossier;
  TBytes Cle1;
  uint32_t Roles = 8;
  // The roles of the consoles whose channel the peer keys with key 1.
  uint32_t RolesConsoles = 0x400;
  int Produit = static_cast<int>(PKB_OV);
  TypeVersion Version{2026, 1, 0, 0};
  // The kind and country the peer says it is; -1: the peer's own kind.
  int Genre = -1;
  TypePaysDistribution Pays = FRANCE;
};

// Reads the argument vector as pairs "--name value": the options of TOptionsPairReseau ("--port",
// "--canal", "--dossier", "--cle1" in hexadecimal, "--roles", "--roles-console", "--produit",
// "--version A.B.C.D", "--genre" and "--pays" by their value names, "--port-socket") into AReseau, any other through
// AAutre (false: not an option of the peer). False on an unknown option, an unreadable value or a name without value,
// and unless exactly one of a port and a channel name is given.
using TLecteurOptionPair = std::function<bool(const std::string& ANom, const std::string& AValeur)>;
bool LireOptionsPair(int AArgc, char** AArgv, TOptionsPairReseau& AReseau, const TLecteurOptionPair& AAutre);

// The description the peer's interlocutor gives of itself: the options' product (its code as the
// product identifier), kind (AGenre when none was given), version, platform win64 and country.
Ref<IRefJsonObject> DescriptionPair(const TOptionsPairReseau& AOptions, TypeGenreApplicationKerbel AGenre);

// The connector of a peer and what it runs on (the TCP server module when it listens on a port).
class TTransportPair {
public:
  // The server description answers with GenreApplication, the options' product and version.
  TTransportPair(const TOptionsPairReseau& AOptions, TBoucleMessages& ABoucle, const Ref<IAttente>& AAttente,
                 const Ref<IInterface>& AFabriqueInvocateurs, TypeGenreApplicationKerbel AGenreApplication);
  ~TTransportPair();
  TTransportPair(const TTransportPair&) = delete;
  TTransportPair& operator=(const TTransportPair&) = delete;

  const Ref<TConnecteurServiceCommunication>& Connecteur() const { return FConnecteur; }

private:
  TOptionsPairReseau FOptions;
  std::unique_ptr<TCommunicationTcpServeur> FServeurTcp;
  Ref<TConnecteurServiceCommunication> FConnecteur;
};

// Keys with key 1 the channel of each console linked to AInterlocuteur that plays one of ARoles,
// once per console, and prints "cle" for each; nothing without key 1 material. Looks every 20 ms
// on the loop until destroyed.
class TChiffreurConsolesPair {
public:
  TChiffreurConsolesPair(TBoucleMessages& ABoucle, const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle1,
                         uint32_t ARoles);
  ~TChiffreurConsolesPair();
  TChiffreurConsolesPair(const TChiffreurConsolesPair&) = delete;
  TChiffreurConsolesPair& operator=(const TChiffreurConsolesPair&) = delete;

private:
  void Chiffrer();

  TBoucleMessages& FBoucle;
  Ref<IInterlocuteur> FInterlocuteur;
  TBytes FCle1;
  uint32_t FRoles;
  std::set<Guid> FChiffres;
  TBoucleMessages::IdMinuterie FMinuterie;
};

// Stops the peer on SIGTERM and SIGINT: ArretPairDemande answers true from then on.
void InstallerArretPair();
bool ArretPairDemande();

// Prints "pret", keys the channels of the consoles of ARolesConsoles with key 1 (TChiffreurConsolesPair)
// and runs ABoucle until the peer is stopped.
void ServirPair(TBoucleMessages& ABoucle, const Ref<IInterlocuteur>& AInterlocuteur, const TBytes& ACle1,
                uint32_t ARolesConsoles);

}  // namespace orv
