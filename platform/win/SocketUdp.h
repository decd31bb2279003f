// A non-blocking IPv4 UDP socket of the loop thread, for the discovery of servers: bound to any
// address and an ephemeral port, allowed to send broadcasts, whose datagrams are told on the loop
// thread as they arrive. Failures carry the errno and the name of the system function that failed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

class TBoucleMessages;

// A system call of the socket failed: its errno and the name of the function.
class ESocketUdp : public Exception {
public:
  ESocketUdp(int ACode, StringView AFonction);
  int Code() const { return FCode; }
  const String& Fonction() const { return FFonction; }

private:
  int FCode;
  String FFonction;
};

class TSocketUdp {
public:
  explicit TSocketUdp(TBoucleMessages& ABoucle);
  ~TSocketUdp();
  TSocketUdp(const TSocketUdp&) = delete;
  TSocketUdp& operator=(const TSocketUdp&) = delete;

  // Told on the loop thread each time a datagram waits to be read.
  std::function<void()> SurLecture;

  // Makes the socket, watches it, binds it to any address and port 0 and allows broadcasts;
  // raises ESocketUdp ("socket", "bind", "setsockopt") and leaves it closed on failure.
  void Ouvrir();
  void Fermer();
  bool Ouvert() const { return FDescripteur >= 0; }
  // The bound port (host order), 0 when closed.
  uint16_t PortLocal() const;

  // Sends the whole datagram; raises ESocketUdp ("sendto").
  void EnvoyerVers(const sockaddr_storage& ADestination, std::span<const uint8_t> AOctets);
  // Receives one datagram of at most ATampon.size() bytes into ATampon, its size in ATaille and
  // its source in ASource: 0, or EAGAIN when nothing waits, EMSGSIZE for a larger datagram (dropped
  // whole), another errno on failure.
  int RecevoirDe(std::span<uint8_t> ATampon, int32_t& ATaille, sockaddr_storage& ASource);

private:
  TBoucleMessages& FBoucle;
  int FDescripteur = -1;
};

}  // namespace orv
