// Globally unique identifiers: the keys of interfaces, services and
// extensions. Text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case);
// the 16-byte form follows the Microsoft layout (Data1..Data3 little-endian),
// which is how GUIDs travel on the wire.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>  // declares std::hash, specialised below

#include "platform/rtl/String.h"

namespace orv {

struct Guid {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  // Compile-time parse of a literal "{...}"; an ill-formed literal fails to compile.
  static consteval Guid Litteral(const char (&AS)[39]) {
    if (AS[0] != '{' || AS[9] != '-' || AS[14] != '-' || AS[19] != '-' || AS[24] != '-' || AS[37] != '}')
      throw "GUID mal formé";
    Guid g;
    g.D1 = static_cast<uint32_t>(Hex(AS, 1, 8));
    g.D2 = static_cast<uint16_t>(Hex(AS, 10, 4));
    g.D3 = static_cast<uint16_t>(Hex(AS, 15, 4));
    g.D4[0] = static_cast<uint8_t>(Hex(AS, 20, 2));
    g.D4[1] = static_cast<uint8_t>(Hex(AS, 22, 2));
    for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(Hex(AS, 25 + 2 * i, 2));
    return g;
  }

  // Parses the text form (case-insensitive); raises EConvertError when ill-formed.
  static Guid Parse(StringView AS);
  static bool TryParse(StringView AS, Guid& AOut);
  String ToString() const;

  std::array<uint8_t, 16> ToBytes() const;
  static Guid FromBytes(const uint8_t* AB);

  bool IsNull() const { return *this == Guid{}; }
  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

private:
  static consteval uint64_t Hex(const char* AS, int AFrom, int AN) {
    uint64_t v = 0;
    for (int i = AFrom; i < AFrom + AN; ++i) {
      char c = AS[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : -1;
      if (d < 0) throw "chiffre hexadécimal attendu";
      v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
  }
};

using TGUID = Guid;

// A random (version 4) GUID from the system's secure generator.
Guid CreateGUID();

struct GuidHash {
  size_t operator()(const Guid& AG) const noexcept;
};

}  // namespace orv

template <>
struct std::hash<orv::Guid> : orv::GuidHash {};
