/*
 * Runs one non-blocking IPv4 datagram socket under the message loop. Ouvrir creates the
 * descriptor, has the loop watch it and forwards each read event to SurLecture, whose handler is
 * expected to call RecevoirDe. Opening and sending raise ESocketUdp, whereas receiving returns an
 * errno value, since an empty queue is ordinary there. FDescripteur is -1 whenever the socket is
 * closed, and the other methods rely on that.
 */
#include "platform/win/SocketUdp.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Format.h"

namespace orv {

ESocketUdp::ESocketUdp(int ACode, StringView AFonction)
    : Exception(Format(u"%s [%d] : %s", {AFonction, ACode, SysErrorMessage(ACode)})),
      FCode(ACode),
      FFonction(AFonction) {}

TSocketUdp::TSocketUdp(TBoucleMessages& ABoucle) : FBoucle(ABoucle) {}

TSocketUdp::~TSocketUdp() { Fermer(); }

void TSocketUdp::Ouvrir() {
  // Reopening drops the previous socket, so the local port may change.
  Fermer();
  const int descripteur = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  if (descripteur < 0) throw ESocketUdp(errno, u"socket");
  FDescripteur = descripteur;
  FBoucle.Surveiller(FDescripteur, EvtLecture, [this](uint32_t) {
    // SurLecture is looked up at each event, so it may be set or replaced after opening.
    if (SurLecture) SurLecture();
  });
  // The zeroed address and port mean any local address and a port chosen by the system; PortLocal
  // tells which.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  if (::bind(FDescripteur, reinterpret_cast<const ::sockaddr*>(&adresse), sizeof adresse) != 0) {
    // Saved first, because the calls made by Fermer may overwrite errno.
    const int code = errno;
    Fermer();
    throw ESocketUdp(code, u"bind");
  }
  const int oui = 1;
  if (::setsockopt(FDescripteur, SOL_SOCKET, SO_BROADCAST, &oui, sizeof oui) != 0) {
    const int code = errno;
    Fermer();
    throw ESocketUdp(code, u"setsockopt");
  }
}

void TSocketUdp::Fermer() {
  if (FDescripteur < 0) return;
  // The watch ends before the close: once closed, the number can be given to another descriptor.
  FBoucle.CesserSurveillance(FDescripteur);
  ::close(FDescripteur);
  FDescripteur = -1;
}

uint16_t TSocketUdp::PortLocal() const {
  if (FDescripteur < 0) return 0;
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(FDescripteur, reinterpret_cast<::sockaddr*>(&adresse), &taille) != 0) return 0;
  return ntohs(adresse.sin_port);
}

void TSocketUdp::EnvoyerVers(const sockaddr_storage& ADestination, std::span<const uint8_t> AOctets) {
  if (FDescripteur < 0) throw ESocketUdp(EBADF, u"sendto");
  // The system needs the length of the actual address form, not that of the whole storage record.
  const socklen_t taille = ADestination.ss_family == kFamilleIPv6 ? sizeof(::sockaddr_in6) : sizeof(::sockaddr_in);
  const ssize_t n = ::sendto(FDescripteur, AOctets.data(), AOctets.size(), MSG_NOSIGNAL,
                             reinterpret_cast<const ::sockaddr*>(&ADestination), taille);
  if (n < 0) throw ESocketUdp(errno, u"sendto");
  if (static_cast<size_t>(n) != AOctets.size()) throw ESocketUdp(EMSGSIZE, u"sendto");
}

int TSocketUdp::RecevoirDe(std::span<uint8_t> ATampon, int32_t& ATaille, sockaddr_storage& ASource) {
  std::memset(&ASource, 0, sizeof ASource);
  ATaille = 0;
  if (FDescripteur < 0) return EBADF;
  socklen_t taille = sizeof ASource;
  // MSG_TRUNC gives the datagram's real size, so that a larger one is told and dropped whole.
  const ssize_t n = ::recvfrom(FDescripteur, ATampon.data(), ATampon.size(), MSG_TRUNC,
                               reinterpret_cast<::sockaddr*>(&ASource), &taille);
  // Both names for an empty queue come back as EAGAIN, so callers have one value to test.
  if (n < 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  if (static_cast<size_t>(n) > ATampon.size()) return EMSGSIZE;
  // An empty datagram is valid: it gives 0 with ATaille at 0, unlike EAGAIN.
  ATaille = static_cast<int32_t>(n);
  return 0;
}

}  // namespace orv
