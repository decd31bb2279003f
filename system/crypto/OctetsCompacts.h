// A byte array kept for long and rarely changed (the enciphered values of the users base): one
// pointer wide, its length and bytes in a single block of their exact size, nothing at all when
// empty. A TBytes takes three words besides its block; a users base keeps more than ten such
// values per user, most of them empty.
//
// Values travel and are stored as the TBytes of the same bytes: the descriptor below gives TBytes
// as the wire type, so that files, remote calls and their descriptions are those of a TBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

// Blocks of up to kTailleBlocCompactMax bytes for values kept long and in large numbers: taken
// from slabs in classes of eight bytes, without the general heap's header and rounding; larger
// blocks come from the heap. A released block is kept for the next one of its class (slabs are
// never given back). Any thread; the size given back is the size asked for.
inline constexpr std::size_t kTailleBlocCompactMax = 128;
void* AllouerBlocCompact(std::size_t ATaille);
void LibererBlocCompact(void* ABloc, std::size_t ATaille) noexcept;

class TOctetsCompacts {
public:
  TOctetsCompacts() noexcept = default;
  // Implicit: a TBytes is given where a value of this kind is expected.
  TOctetsCompacts(const TBytes& AOctets) : TOctetsCompacts(AOctets.data(), AOctets.size()) {}  // NOLINT
  TOctetsCompacts(const uint8_t* AOctets, std::size_t ATaille);
  TOctetsCompacts(const TOctetsCompacts& AAutre) : TOctetsCompacts(AAutre.data(), AAutre.size()) {}
  TOctetsCompacts(TOctetsCompacts&& AAutre) noexcept : FBloc(AAutre.FBloc) { AAutre.FBloc = nullptr; }
  TOctetsCompacts& operator=(const TOctetsCompacts& AAutre);
  TOctetsCompacts& operator=(TOctetsCompacts&& AAutre) noexcept;
  ~TOctetsCompacts() { clear(); }

  std::size_t size() const noexcept;
  bool empty() const noexcept { return FBloc == nullptr; }
  const uint8_t* data() const noexcept { return FBloc == nullptr ? nullptr : FBloc + kEntete; }
  const uint8_t* begin() const noexcept { return data(); }
  const uint8_t* end() const noexcept { return FBloc == nullptr ? nullptr : FBloc + kEntete + size(); }
  uint8_t operator[](std::size_t AIndice) const noexcept { return data()[AIndice]; }
  void clear() noexcept;

  std::span<const uint8_t> Vue() const noexcept { return {data(), size()}; }
  TBytes Octets() const { return TBytes(begin(), end()); }
  // Implicit, for the readers of TBytes (ciphers, comparisons).
  operator TBytes() const { return Octets(); }  // NOLINT

  friend bool operator==(const TOctetsCompacts& AA, const TOctetsCompacts& AB) noexcept;
  friend bool operator==(const TOctetsCompacts& AA, const TBytes& AB) noexcept;

private:
  // The block: the length on four bytes (native order), then the bytes.
  static constexpr std::size_t kEntete = sizeof(uint32_t);
  uint8_t* FBloc = nullptr;
};
static_assert(sizeof(TOctetsCompacts) == sizeof(void*));

TBytes OctetsCompactsTransmis(const TOctetsCompacts& AValeur);
TOctetsCompacts OctetsCompactsRecus(const TBytes& AOctets);

// Described as an opaque record carried as a TBytes: a field of this type reads and writes as a
// TBytes field would; generic code never sees it as an array.
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TOctetsCompacts*) {
  static const TTypeInfo info{
      .Kind = tkRecord,
      .Nom = u"TOctetsCompacts",
      .Taille = static_cast<int32_t>(sizeof(TOctetsCompacts)),
      .Operations = detail::OperationsValeur<TOctetsCompacts>(),
      .Transmission = TransmissionComme<TOctetsCompacts, TBytes, &OctetsCompactsTransmis, &OctetsCompactsRecus>()};
  return &info;
}

}  // namespace orv
