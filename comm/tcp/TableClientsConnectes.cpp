/*
 * Holds the connection records in one map by article number, with five sorted sets that lead from
 * a key back to that number. Each set entry ends with the article number, so records sharing a key
 * stay distinct. Every insertion, change and removal goes through Indexer, which keeps the sets in
 * step with the map; searches read a set, then the caller fetches the record with Lire.
 */
#include "comm/tcp/TableClientsConnectes.h"

#include <cstring>
#include <limits>

namespace orv {

namespace {

// Lowest value of the trailing tuple fields: a lower_bound on a key followed by kMin lands on that
// key's first entry.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace

// Removal rebuilds the tuples from AClient, so it must receive the record exactly as it was
// indexed; a changed field would leave a stale entry behind.
void TXiClientConnecte::Indexer(int32_t ANumero, const TypeClientIP& AClient, bool AAjouter) {
  CleAdresse adresse;
  std::memcpy(adresse.data(), &AClient.Adresse, adresse.size());
  const auto socket = reinterpret_cast<uintptr_t>(AClient.SocketClient);
  if (AAjouter) {
    FParIdent.emplace(AClient.IdentConnexion, ANumero);
    FParSocket.emplace(socket, AClient.IdentConnexion, ANumero);
    FParIdentServeur.emplace(AClient.IdentConnexionServeur, ANumero);
    FParParent.emplace(AClient.IdentConnexionParent, AClient.IdentConnexion, ANumero);
    FParAdresse.emplace(adresse, ANumero);
  } else {
    FParIdent.erase({AClient.IdentConnexion, ANumero});
    FParSocket.erase({socket, AClient.IdentConnexion, ANumero});
    FParIdentServeur.erase({AClient.IdentConnexionServeur, ANumero});
    FParParent.erase({AClient.IdentConnexionParent, AClient.IdentConnexion, ANumero});
    FParAdresse.erase({adresse, ANumero});
  }
}

int32_t TXiClientConnecte::Ajouter(const TypeClientIP& AClient) {
  int32_t existant = 0;
  if (TrouverParIdent(AClient.IdentConnexion, existant)) return 0;
  // Numbers start at 1 and are not reused after a removal, which leaves 0 free to mean refusal.
  const int32_t numero = ++FDernierNumero;
  FArticles.emplace(numero, AClient);
  Indexer(numero, AClient, true);
  return numero;
}

bool TXiClientConnecte::Lire(int32_t ANumero, TypeClientIP& AClient) const {
  const auto it = FArticles.find(ANumero);
  if (it == FArticles.end()) return false;
  AClient = it->second;
  return true;
}

bool TXiClientConnecte::Modifier(int32_t ANumero, const TypeClientIP& AClient) {
  const auto it = FArticles.find(ANumero);
  if (it == FArticles.end()) return false;
  int32_t autre = 0;
  if (TrouverParIdent(AClient.IdentConnexion, autre) && autre != ANumero) return false;
  // The old keys go while the old record is still there: for article 3 passing from ident 5 to 7,
  // {5, 3} is erased, then {7, 3} entered.
  Indexer(ANumero, it->second, false);
  it->second = AClient;
  Indexer(ANumero, it->second, true);
  return true;
}

bool TXiClientConnecte::Supprimer(int32_t ANumero) {
  const auto it = FArticles.find(ANumero);
  if (it == FArticles.end()) return false;
  Indexer(ANumero, it->second, false);
  // The record holds plain pointers, so its socket and buffers are not freed here.
  FArticles.erase(it);
  return true;
}

bool TXiClientConnecte::TrouverParIdent(int32_t AIdent, int32_t& ANumero) const {
  const auto it = FParIdent.lower_bound({AIdent, kMin});
  if (it == FParIdent.end() || std::get<0>(*it) != AIdent) return false;
  ANumero = std::get<1>(*it);
  return true;
}

bool TXiClientConnecte::TrouverParSocket(const TConnexionSocket* ASocket, int32_t& ANumero) const {
  const auto socket = reinterpret_cast<uintptr_t>(ASocket);
  // When several records share a socket, nil included, the one with the lowest ident is found.
  const auto it = FParSocket.lower_bound({socket, kMin, kMin});
  if (it == FParSocket.end() || std::get<0>(*it) != socket) return false;
  ANumero = std::get<2>(*it);
  return true;
}

bool TXiClientConnecte::TrouverParIdentServeur(int32_t AIdentServeur, int32_t& ANumero) const {
  const auto it = FParIdentServeur.lower_bound({AIdentServeur, kMin});
  if (it == FParIdentServeur.end() || std::get<0>(*it) != AIdentServeur) return false;
  ANumero = std::get<1>(*it);
  return true;
}

std::vector<int32_t> TXiClientConnecte::EnfantsDe(int32_t AIdentParent) const {
  std::vector<int32_t> numeros;
  for (auto it = FParParent.lower_bound({AIdentParent, kMin, kMin});
       it != FParParent.end() && std::get<0>(*it) == AIdentParent; ++it)
    numeros.push_back(std::get<2>(*it));
  return numeros;
}

bool TXiClientConnecte::TrouverParAdresse(const sockaddr_in& AAdresse, int32_t& ANumero) const {
  CleAdresse adresse;
  // The key is the raw structure, port and padding included: two addresses match only if all 16
  // bytes do.
  std::memcpy(adresse.data(), &AAdresse, adresse.size());
  const auto it = FParAdresse.lower_bound({adresse, kMin});
  if (it == FParAdresse.end() || std::get<0>(*it) != adresse) return false;
  ANumero = std::get<1>(*it);
  return true;
}

std::vector<int32_t> TXiClientConnecte::Numeros() const {
  std::vector<int32_t> numeros;
  numeros.reserve(FArticles.size());
  for (const auto& [numero, client] : FArticles) numeros.push_back(numero);
  return numeros;
}

}  // namespace orv
