/*
 * Queues bytes as separate blocks, with a read position made of a block index and an offset. Get
 * only moves that position; blocks are dropped by ReInitSauvegarde, Extraire and Clear, which is
 * what lets Restaurer go back after a partial read. FTaille counts the unread bytes and has to
 * change together with the position.
 */
#include "comm/tcp/BufferDynamique.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

constexpr int32_t kTailleBlocEcriture = 1024;

}  // namespace

bool TBufferDynamique::ReleaseRef() {
  if (FRefCount <= 0) return false;
  if (--FRefCount > 0) return false;
  delete this;
  return true;
}

void TBufferDynamique::Sauver() {
  FSauvePremier = FPremier;
  FSauveSrc = static_cast<int64_t>(FSrc);
  FSauveTaille = FTaille;
}

// FTaille returns to its value at Sauver, so only reads belong between the two calls: bytes
// appended in between would be missing from the count.
void TBufferDynamique::Restaurer() {
  if (FSauveSrc < 0) return;
  FPremier = FSauvePremier;
  FSrc = static_cast<size_t>(FSauveSrc);
  FTaille = FSauveTaille;
  FSauveSrc = -1;
}

void TBufferDynamique::ReInitSauvegarde() {
  // Every block before the read position is read: all of them go, even those before a position
  // saved further on.
  FMorceaux.erase(FMorceaux.begin(), FMorceaux.begin() + static_cast<std::ptrdiff_t>(FPremier));
  // FSrc is kept, because the partly read block is now the front one: block 2, offset 5 becomes
  // block 0, offset 5.
  FPremier = 0;
  FSauvePremier = 0;
  FSauveSrc = -1;
}

void TBufferDynamique::Clear() {
  FMorceaux.clear();
  FPremier = 0;
  FSrc = 0;
  FSauvePremier = 0;
  FSauveSrc = -1;
  FTaille = 0;
  FSauveTaille = 0;
}

bool TBufferDynamique::Put(const void* ABuf, int64_t ACount) {
  if (ACount <= 0) return true;
  const auto* octets = static_cast<const uint8_t*>(ABuf);
  return Put(TBytes(octets, octets + ACount));
}

bool TBufferDynamique::Put(TBytes&& AOctets) {
  if (AOctets.empty()) return true;
  FTaille += static_cast<int64_t>(AOctets.size());
  FMorceaux.push_back(std::move(AOctets));
  return true;
}

bool TBufferDynamique::Get(void* ABuf, int64_t ACount) {
  if (ACount < 0 || FTaille < ACount) return false;
  Copier(static_cast<uint8_t*>(ABuf), static_cast<size_t>(ACount), false);
  FTaille -= ACount;
  return true;
}

void TBufferDynamique::Copier(uint8_t* ASortie, size_t ACount, bool ALiberer) {
  while (ACount > 0) {
    const TBytes& morceau = FMorceaux[FPremier];
    const size_t n = std::min(ACount, morceau.size() - FSrc);
    std::memcpy(ASortie, morceau.data() + FSrc, n);
    ASortie += n;
    ACount -= n;
    FSrc += n;
    if (FSrc == morceau.size()) {
      FSrc = 0;
      if (ALiberer)
        FMorceaux.pop_front();
      else
        ++FPremier;
    }
  }
}

TBytes TBufferDynamique::Extraire(int64_t ACount) {
  // Committing first brings FPremier to 0, which Copier relies on when it releases blocks from the
  // front.
  ReInitSauvegarde();
  const size_t reste = static_cast<size_t>(std::clamp<int64_t>(ACount, 0, FTaille));
  FTaille -= static_cast<int64_t>(reste);
  if (reste > 0 && FSrc == 0 && FMorceaux.front().size() == reste) {
    TBytes octets = std::move(FMorceaux.front());
    FMorceaux.pop_front();
    return octets;
  }
  TBytes octets(reste);
  Copier(octets.data(), reste, true);
  return octets;
}

bool TBufferDynamique::LireSocket(ISocketOctets& ASocket) {
  const int32_t attendus = ASocket.OctetsEnAttente();
  if (attendus <= 0) return false;
  TBytes morceau(static_cast<size_t>(attendus));
  const int32_t recus = ASocket.Recevoir(morceau.data(), attendus);
  // A failed receive drops the block; the notification still counts as handled.
  if (recus < 0) return true;
  // Cuts the block to what really arrived; a receive of 0 bytes leaves it empty and Put ignores
  // it.
  morceau.resize(static_cast<size_t>(std::min(recus, attendus)));
  Put(std::move(morceau));
  return true;
}

bool TBufferDynamique::EcrireSocket(ISocketOctets& ASocket) {
  uint8_t bloc[kTailleBlocEcriture];
  while (FTaille > 0) {
    const int32_t taille = static_cast<int32_t>(std::min<int64_t>(FTaille, kTailleBlocEcriture));
    Sauver();
    Get(bloc, taille);
    const int32_t pris = ASocket.Envoyer(bloc, taille);
    if (pris >= taille) {
      ReInitSauvegarde();
      continue;
    }
    // Goes back, then consumes just what was taken. With 1500 bytes queued, 1024 go first; if the
    // socket then takes 200 of the remaining 476, those 200 are read again and committed, and 276
    // stay.
    Restaurer();
    if (pris > 0) {
      Sauver();
      Get(bloc, pris);
      ReInitSauvegarde();
    }
    break;
  }
  return true;
}

}  // namespace orv
