// The connections a TCP server module knows: one record per peer connected on its own socket, and
// one per client that a relay carries for the server under an ident of its own. Records are
// numbered articles kept under five sorted indexes (by ident; by socket then ident; by the ident
// another server gave; by parent then ident; by address), as the in-memory tables of the database
// engine keep them; the engine's generic table comes with the database layer, this small one
// serves the module until then.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "comm/tcp/BufferDynamique.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

class TConnexionSocket;

struct TypeClientIP {
  sockaddr_in Adresse{};                     // the peer, or the address a relay announced
  TConnexionSocket* SocketClient = nullptr;  // nil for a relayed connection or once disconnected
  bool ConnexionPrete = false;               // counted: its removal is told
  bool ConnexionDirecte = false;             // on its own socket, not through a relay
  bool IdentConnexionTransmis = false;       // its ident record was sent
  bool HostRecu = false;                     // its host description came: the handshake is over
  int32_t IdentConnexion = 0;
  int32_t IdentConnexionParent = 0;          // itself when direct, else the relay's connection
  int32_t IdentConnexionServeur = 0;         // the ident another server gave it
  String NomCanal;
  // 0 emission, 1 reception; each held once by the record.
  TBufferDynamique* BuffersCommunication[2] = {nullptr, nullptr};
};

class TXiClientConnecte {
public:
  TXiClientConnecte() = default;
  TXiClientConnecte(const TXiClientConnecte&) = delete;
  TXiClientConnecte& operator=(const TXiClientConnecte&) = delete;

  // The article number of the new record; 0, and nothing stored, when its ident is taken.
  int32_t Ajouter(const TypeClientIP& AClient);
  bool Lire(int32_t ANumero, TypeClientIP& AClient) const;
  // False when the article does not exist or the new ident is another article's.
  bool Modifier(int32_t ANumero, const TypeClientIP& AClient);
  bool Supprimer(int32_t ANumero);

  bool TrouverParIdent(int32_t AIdent, int32_t& ANumero) const;
  bool TrouverParSocket(const TConnexionSocket* ASocket, int32_t& ANumero) const;
  bool TrouverParIdentServeur(int32_t AIdentServeur, int32_t& ANumero) const;
  // The articles whose parent is AIdentParent, by ident.
  std::vector<int32_t> EnfantsDe(int32_t AIdentParent) const;
  bool TrouverParAdresse(const sockaddr_in& AAdresse, int32_t& ANumero) const;

  // The article numbers, in order.
  std::vector<int32_t> Numeros() const;
  size_t Nombre() const { return FArticles.size(); }

private:
  using CleAdresse = std::array<uint8_t, 16>;
  void Indexer(int32_t ANumero, const TypeClientIP& AClient, bool AAjouter);

  std::map<int32_t, TypeClientIP> FArticles;
  int32_t FDernierNumero = 0;
  std::set<std::tuple<int32_t, int32_t>> FParIdent;
  std::set<std::tuple<uintptr_t, int32_t, int32_t>> FParSocket;
  std::set<std::tuple<int32_t, int32_t>> FParIdentServeur;
  std::set<std::tuple<int32_t, int32_t, int32_t>> FParParent;
  std::set<std::tuple<CleAdresse, int32_t>> FParAdresse;
};

}  // namespace orv
