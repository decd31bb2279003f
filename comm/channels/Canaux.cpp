/*
 * Keeps a process-wide table from channel handles to socket descriptors, and reads whole messages
 * from message-mode sockets. A handle is registered, may get its descriptor later, is looked up
 * for use and is finally withdrawn, which hands the descriptor to the caller. One mutex guards
 * both the table and the counter; the message reader takes a bare descriptor and uses neither.
 */
#include "comm/channels/Canaux.h"

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "platform/rtl/InstanceGlobale.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {

namespace {

std::mutex GVerrouCanaux;
THandleCanal GDernierCanal = 0;
TInstanceGlobale<std::unordered_map<THandleCanal, int>> GCanaux;
std::unordered_map<THandleCanal, int>& Canaux() { return GCanaux.Obtenir(); }

}  // namespace

THandleCanal EnregistrerCanal(int ADescripteur) {
  std::lock_guard verrou(GVerrouCanaux);
  // The counter only goes up, under the lock: the first handle is 1, and a withdrawn number is not
  // issued again.
  THandleCanal canal = ++GDernierCanal;
  Canaux().emplace(canal, ADescripteur);
  return canal;
}

void DefinirDescripteurCanal(THandleCanal ACanal, int ADescripteur) {
  std::lock_guard verrou(GVerrouCanaux);
  auto it = Canaux().find(ACanal);
  // An unknown handle is ignored, not inserted, so a late call cannot bring back a withdrawn
  // channel.
  if (it != Canaux().end()) it->second = ADescripteur;
}

int DescripteurCanal(THandleCanal ACanal) {
  std::lock_guard verrou(GVerrouCanaux);
  auto it = Canaux().find(ACanal);
  return it == Canaux().end() ? -1 : it->second;
}

int RetirerCanal(THandleCanal ACanal) {
  std::lock_guard verrou(GVerrouCanaux);
  auto it = Canaux().find(ACanal);
  if (it == Canaux().end()) return -1;
  // Copied before the erase, which invalidates the iterator.
  int descripteur = it->second;
  Canaux().erase(it);
  return descripteur;
}

int LireMessageCanal(int ADescripteur, std::vector<uint8_t>& AMessage) {
  size_t taille = 0;
  if (int code = TailleMessageSuivant(ADescripteur, taille)) return code;
  if (taille > kTailleMaxMessageCanal) {
    uint8_t octet;
    size_t lus = 0;
    RecevoirSocket(ADescripteur, &octet, 1, lus);  // drops the rest of the message
    return EMSGSIZE;
  }
  AMessage.resize(taille);
  size_t lus = 0;
  if (int code = RecevoirSocket(ADescripteur, AMessage.data(), taille, lus)) return code;
  // Trims the buffer to the bytes actually received, which may be fewer than announced.
  AMessage.resize(lus);
  return 0;
}

}  // namespace orv
