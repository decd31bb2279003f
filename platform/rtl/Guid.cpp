/*
 * Converts a GUID between its fields, its 38-character text and its 16-byte form. Parse wraps
 * TryParse and turns a refusal into an exception, while CreateGUID and the hash both go through
 * the byte form. Bytes are placed by shifts, so the layout does not depend on the host's byte
 * order.
 */
#include "platform/rtl/Guid.h"

#include <cstring>

#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {
int ValeurHex(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  if (AC >= u'a' && AC <= u'f') return AC - u'a' + 10;
  return -1;
}

// The caller guarantees that the range lies inside the text. Sixteen digits at most fit in AV,
// which holds a partial value after a failure.
bool LireHex(StringView AS, size_t AFrom, size_t AN, uint64_t& AV) {
  AV = 0;
  for (size_t i = AFrom; i < AFrom + AN; ++i) {
    int d = ValeurHex(AS[i]);
    if (d < 0) return false;
    AV = AV * 16 + static_cast<uint64_t>(d);
  }
  return true;
}
}  // namespace

bool Guid::TryParse(StringView AS, Guid& AOut) {
  // The length is tested first, so that every fixed index below exists: 32 digits, 4 hyphens and 2
  // braces.
  if (AS.size() != 38 || AS[0] != u'{' || AS[9] != u'-' || AS[14] != u'-' || AS[19] != u'-' || AS[24] != u'-' ||
      AS[37] != u'}')
    return false;
  Guid g;
  uint64_t v;
  if (!LireHex(AS, 1, 8, v)) return false;
  g.D1 = static_cast<uint32_t>(v);
  if (!LireHex(AS, 10, 4, v)) return false;
  g.D2 = static_cast<uint16_t>(v);
  if (!LireHex(AS, 15, 4, v)) return false;
  g.D3 = static_cast<uint16_t>(v);
  for (int i = 0; i < 2; ++i) {
    if (!LireHex(AS, 20 + 2 * i, 2, v)) return false;
    g.D4[i] = static_cast<uint8_t>(v);
  }
  // Starts at 25 because the hyphen at 24 splits D4 after its second byte.
  for (int i = 0; i < 6; ++i) {
    if (!LireHex(AS, 25 + 2 * i, 2, v)) return false;
    g.D4[2 + i] = static_cast<uint8_t>(v);
  }
  // Written only once everything has parsed: on failure AOut keeps its former value.
  AOut = g;
  return true;
}

Guid Guid::Parse(StringView AS) {
  Guid g;
  if (!TryParse(AS, g)) {
    String m = u"'";
    m += AS;
    m += u"' n'est pas un GUID valide";
    throw EConvertError(m);
  }
  return g;
}

String Guid::ToString() const {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String r;
  r.reserve(38);
  auto hex = [&](uint64_t AV, int AN) {
    for (int i = AN - 1; i >= 0; --i) r += kHex[(AV >> (4 * i)) & 0xF];
  };
  r += u'{';
  hex(D1, 8);
  r += u'-';
  hex(D2, 4);
  r += u'-';
  hex(D3, 4);
  r += u'-';
  hex(D4[0], 2);
  hex(D4[1], 2);
  r += u'-';
  for (int i = 2; i < 8; ++i) hex(D4[i], 2);
  r += u'}';
  return r;
}

std::array<uint8_t, 16> Guid::ToBytes() const {
  std::array<uint8_t, 16> b{};
  // Low byte first: 0x12345678 gives 78 56 34 12.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(D3 >> (8 * i));
  std::memcpy(b.data() + 8, D4.data(), 8);
  return b;
}

Guid Guid::FromBytes(const uint8_t* AB) {
  Guid g;
  // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit in an int.
  g.D1 = static_cast<uint32_t>(AB[0]) | static_cast<uint32_t>(AB[1]) << 8 | static_cast<uint32_t>(AB[2]) << 16 |
         static_cast<uint32_t>(AB[3]) << 24;
  g.D2 = static_cast<uint16_t>(AB[4] | AB[5] << 8);
  g.D3 = static_cast<uint16_t>(AB[6] | AB[7] << 8);
  std::memcpy(g.D4.data(), AB + 8, 8);
  return g;
}

Guid CreateGUID() {
  std::array<uint8_t, 16> b;
  OctetsAleatoires(b.data(), b.size());
  Guid g = Guid::FromBytes(b.data());
  // Version in the top four bits: 0xABCD becomes 0x4BCD.
  g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);
  // Variant in the top two bits, forced to 10: 0xFF becomes 0xBF.
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
  return g;
}

size_t GuidHash::operator()(const Guid& AG) const noexcept {
  auto b = AG.ToBytes();
  uint64_t a, c;
  std::memcpy(&a, b.data(), 8);
  std::memcpy(&c, b.data() + 8, 8);
  // Without the multiplication, swapping the two halves would give the same hash.
  return std::hash<uint64_t>{}(a ^ (c * 0x9E3779B97F4A7C15ULL));
}

}  // namespace orv
