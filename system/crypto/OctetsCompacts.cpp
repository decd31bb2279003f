#include "system/crypto/OctetsCompacts.h"

#include <cstring>
#include <limits>
#include <new>

namespace orv {

TOctetsCompacts::TOctetsCompacts(const uint8_t* AOctets, std::size_t ATaille) {
  if (ATaille == 0) return;
  if (ATaille > std::numeric_limits<uint32_t>::max() - kEntete) throw std::bad_alloc();
  FBloc = new uint8_t[kEntete + ATaille];
  const auto taille = static_cast<uint32_t>(ATaille);
  std::memcpy(FBloc, &taille, kEntete);
  std::memcpy(FBloc + kEntete, AOctets, ATaille);
}

TOctetsCompacts& TOctetsCompacts::operator=(const TOctetsCompacts& AAutre) {
  if (this != &AAutre) *this = TOctetsCompacts(AAutre);
  return *this;
}

TOctetsCompacts& TOctetsCompacts::operator=(TOctetsCompacts&& AAutre) noexcept {
  if (this != &AAutre) {
    delete[] FBloc;
    FBloc = AAutre.FBloc;
    AAutre.FBloc = nullptr;
  }
  return *this;
}

std::size_t TOctetsCompacts::size() const noexcept {
  if (FBloc == nullptr) return 0;
  uint32_t taille;
  std::memcpy(&taille, FBloc, kEntete);
  return taille;
}

void TOctetsCompacts::clear() noexcept {
  delete[] FBloc;
  FBloc = nullptr;
}

bool operator==(const TOctetsCompacts& AA, const TOctetsCompacts& AB) noexcept {
  const std::size_t n = AA.size();
  return n == AB.size() && (n == 0 || std::memcmp(AA.data(), AB.data(), n) == 0);
}

bool operator==(const TOctetsCompacts& AA, const TBytes& AB) noexcept {
  const std::size_t n = AA.size();
  return n == AB.size() && (n == 0 || std::memcmp(AA.data(), AB.data(), n) == 0);
}

TBytes OctetsCompactsTransmis(const TOctetsCompacts& AValeur) { return AValeur.Octets(); }

TOctetsCompacts OctetsCompactsRecus(const TBytes& AOctets) { return TOctetsCompacts(AOctets); }

}  // namespace orv
