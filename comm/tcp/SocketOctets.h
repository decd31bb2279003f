// The three calls the byte queues of the TCP link make on a connected socket: how many bytes are
// waiting, receive, send. The link's socket component gives them; TSocketOctetsSysteme gives them
// over a non-blocking system socket.
#pragma once

#include <cstdint>

namespace orv {

class ISocketOctets {
public:
  // Bytes waiting to be read; 0 or less when none.
  virtual int32_t OctetsEnAttente() = 0;
  // Bytes received into ATampon (at most ATaille), negative on failure (nothing to read included).
  virtual int32_t Recevoir(void* ATampon, int32_t ATaille) = 0;
  // Bytes the socket took (at most ATaille), 0 or less when it took none.
  virtual int32_t Envoyer(const void* ATampon, int32_t ATaille) = 0;

protected:
  ~ISocketOctets() = default;
};

// A non-blocking stream socket of the system, borrowed (the caller closes it).
class TSocketOctetsSysteme final : public ISocketOctets {
public:
  explicit TSocketOctetsSysteme(int ASocket) : FSocket(ASocket) {}

  int32_t OctetsEnAttente() override;
  int32_t Recevoir(void* ATampon, int32_t ATaille) override;
  int32_t Envoyer(const void* ATampon, int32_t ATaille) override;

private:
  int FSocket;
};

}  // namespace orv
