// The byte queue between a socket of the TCP link with the network controller and its frame
// reader and writer: each connection has one for what the socket did not take yet and one for
// what was received and not yet decoded. A reader saves its position, tries to take a whole frame,
// then commits (the bytes read are released) or goes back (they are read again once more bytes
// arrive), so that a frame received in part is never lost.
//
// Received and queued blocks are kept as they came, one allocation each, never copied between
// blocks; reading copies into the caller's memory only. The buffer belongs to the thread of its
// connection's socket: no lock. Its owners hold it with AddRef / ReleaseRef around each use, so
// that a connection closed by a notification nested in a read or a write does not free it under
// them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "comm/tcp/SocketOctets.h"
#include "platform/rtl/String.h"

namespace orv {

class TBufferDynamique {
public:
  // An empty buffer whose count is 1; freed by the ReleaseRef that brings the count to 0.
  static TBufferDynamique* Create() { return new TBufferDynamique(); }
  TBufferDynamique(const TBufferDynamique&) = delete;
  TBufferDynamique& operator=(const TBufferDynamique&) = delete;

  void AddRef() { ++FRefCount; }
  // False, and nothing done, when the count is already 0 or below; true exactly when this call
  // freed the buffer.
  bool ReleaseRef();

  // Remembers the read position.
  void Sauver();
  // Goes back to the saved position and forgets it; nothing when none is saved.
  void Restaurer();
  // Commits: releases the blocks read entirely and forgets the saved position.
  void ReInitSauvegarde();
  // Releases every block and forgets the positions (the count stays).
  void Clear();

  // Unread bytes.
  int64_t Taille() const { return FTaille; }
  bool EstVide() const { return FTaille == 0; }
  // Appends a copy of the bytes as one block.
  bool Put(const void* ABuf, int64_t ACount);
  // Appends the bytes as one block, without copying them.
  bool Put(TBytes&& AOctets);
  // Copies ACount bytes from the read position and moves past them; false, and nothing taken,
  // when fewer are unread.
  bool Get(void* ABuf, int64_t ACount);

  // Commits (as ReInitSauvegarde), then takes ACount bytes (at most the unread ones) from the read
  // position and releases each block once copied:
  // a large frame is held once, not in its blocks and in its copy at the same time. A block of
  // exactly ACount bytes moves out without a copy.
  TBytes Extraire(int64_t ACount);

  // Receives what the socket says is waiting as one block; false when nothing is waiting.
  bool LireSocket(ISocketOctets& ASocket);
  // Sends the unread bytes in blocks of at most 1024 until the socket takes less than a block;
  // exactly the bytes it took leave the buffer.
  bool EcrireSocket(ISocketOctets& ASocket);

private:
  TBufferDynamique() = default;
  ~TBufferDynamique() = default;
  // Copies ACount unread bytes (there are) from the read position and moves past them; with
  // ALiberer each block read whole is released (the read position then is the first block's).
  void Copier(uint8_t* ASortie, size_t ACount, bool ALiberer);

  // FMorceaux.front() is the block of the saved position, the first still held.
  std::deque<TBytes> FMorceaux;
  size_t FPremier = 0;      // the block of the read position; FMorceaux.size() when all is read
  size_t FSrc = 0;          // offset of the read position in it
  size_t FSauvePremier = 0;  // the block of the saved position
  int64_t FSauveSrc = -1;    // offset of the saved position in it; -1 when none is saved
  int64_t FTaille = 0;       // unread bytes
  int64_t FSauveTaille = 0;  // unread bytes at the saved position
  int32_t FRefCount = 1;
};

// Releases one hold on a buffer when it goes out of scope.
struct TLibererBufferDynamique {
  void operator()(TBufferDynamique* ABuffer) const { ABuffer->ReleaseRef(); }
};
using TPtrBufferDynamique = std::unique_ptr<TBufferDynamique, TLibererBufferDynamique>;

}  // namespace orv
