// IP address arithmetic for the client-server security settings (allowed and blocked ranges),
// the display of client and server addresses and the local-address tests: an address is a byte
// array in network order (4 bytes for IPv4, 16 for IPv6, empty for none), a range a pair of
// addresses, a block a range aligned on a prefix length. Texts to and from addresses, steps by one,
// the fewest blocks covering a range, the union of two block lists, private and loopback tables.
//
// TexteVersAdresseIp reads what an administrator types or a file holds: it never raises, and
// accepts only the strict forms documented below.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

enum TypeFormatAdresseIPv6 : uint8_t {
  fipComplet,          // eight groups of four lower-case hexadecimal digits
  fipSansZerosDeTete,  // the same without the leading zeros of each group
  fipCompact,          // and the longest run of at least two zero groups (the first on a tie) as "::"
};

struct TypePlageIp {
  TBytes Debut;
  TBytes Fin;  // same length as Debut, not below it

  // Extends the range over AAutre, whose start is not below Debut: false for addresses of another
  // length or a range that neither overlaps nor touches this one; true when AAutre ends inside
  // (unchanged) or overlaps or follows it at once (Fin becomes AAutre.Fin).
  bool Etendre(const TypePlageIp& AAutre);

  friend bool operator==(const TypePlageIp&, const TypePlageIp&) = default;
};

struct TypeBlocIp {
  TypePlageIp Plage;  // the network address and the last address of the block
  int32_t NombreBits = 0;

  TypeBlocIp() = default;
  // The block of AAdresse with a prefix of ANombreBits bits; raises when ANombreBits is outside
  // 0 .. 8 × the address length.
  static TypeBlocIp Create(const TBytes& AAdresse, int32_t ANombreBits);

  // 0 when the address is in the block; else negative when the block comes before it, positive
  // after (IPv4 blocks before IPv6 addresses).
  int32_t Comparer(const TBytes& AAdresse) const;

  friend bool operator==(const TypeBlocIp&, const TypeBlocIp&) = default;
};

// Empty for an empty array, dotted decimal for 4 bytes, the chosen IPv6 form for 16 bytes; raises
// "Adresse IP invalide." for any other length.
String AdresseIpVersTexte(const TBytes& AAdresse, TypeFormatAdresseIPv6 AFormat = fipCompact);
// An empty text gives an empty address. Else IPv4: exactly four decimal parts from 0 to 255
// separated by "."; else IPv6: eight groups of one to four hexadecimal digits (either case)
// separated by ":", or fewer around one "::" (split at its first occurrence) standing for at least
// two zero groups. No embedded IPv4, no zone. False when the text is neither.
bool TexteVersAdresseIp(StringView ATexte, TBytes& AAdresse);
// The network address, "/", the prefix length.
String BlocVersTexte(const TypeBlocIp& ABloc, TypeFormatAdresseIPv6 AFormat = fipCompact);

// Shorter arrays first, then byte by byte: negative, 0 or positive.
int32_t ComparerAdressesIp(const TBytes& AA, const TBytes& AB);
// R := A + 1; false when A is the all-ones address (R then wraps to zeros).
bool IncrementerAdresseIp(const TBytes& AA, TBytes& AR);
// R := A − 1; false when A is the zero address (R then wraps to all ones).
bool DecrementerAdresseIp(const TBytes& AA, TBytes& AR);

// The prefix length of a network mask: the 1-based position of its last set bit from the most
// significant one; 0 for an all-zero mask.
int32_t NombreBitsDuMasque(const TBytes& AMasque);
// The index of the block holding AAdresse among ABlocs[0 .. AHigh] (sorted, without overlaps), or
// -1; binary search with TypeBlocIp::Comparer.
int32_t ChercherBlocIp(std::span<const TypeBlocIp> ABlocs, int32_t AHigh, const TBytes& AAdresse);

// 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, fc00::/7.
bool EstAdressePrivee(const TBytes& AAdresse);
// 127.0.0.0/8, ::1/128.
bool EstAdresseBouclage(const TBytes& AAdresse);

// The fewest aligned blocks that cover exactly the range, in increasing order; raises
// "Plage d'adresses IP vide." when Fin is before Debut.
std::vector<TypeBlocIp> PlageVersBlocs(const TypePlageIp& APlage);
// The union of two lists of blocks, each sorted by network address and without overlaps inside
// itself: where blocks of the two lists overlap or touch, their run becomes the fewest blocks of
// the joined range; the rest is interleaved in order.
std::vector<TypeBlocIp> FusionnerBlocsIp(std::span<const TypeBlocIp> AListe1, std::span<const TypeBlocIp> AListe2);

}  // namespace orv
