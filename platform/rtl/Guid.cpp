#include "platform/rtl/Guid.h"

#include <cstring>

#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {
int ValeurHex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool LireHex(StringView s, size_t from, size_t n, uint64_t& v) {
  v = 0;
  for (size_t i = from; i < from + n; ++i) {
    int d = ValeurHex(s[i]);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint64_t>(d);
  }
  return true;
}
}  // namespace

bool Guid::TryParse(StringView s, Guid& out) {
  if (s.size() != 38 || s[0] != u'{' || s[9] != u'-' || s[14] != u'-' || s[19] != u'-' ||
      s[24] != u'-' || s[37] != u'}')
    return false;
  Guid g;
  uint64_t v;
  if (!LireHex(s, 1, 8, v)) return false;
  g.D1 = static_cast<uint32_t>(v);
  if (!LireHex(s, 10, 4, v)) return false;
  g.D2 = static_cast<uint16_t>(v);
  if (!LireHex(s, 15, 4, v)) return false;
  g.D3 = static_cast<uint16_t>(v);
  for (int i = 0; i < 2; ++i) {
    if (!LireHex(s, 20 + 2 * i, 2, v)) return false;
    g.D4[i] = static_cast<uint8_t>(v);
  }
  for (int i = 0; i < 6; ++i) {
    if (!LireHex(s, 25 + 2 * i, 2, v)) return false;
    g.D4[2 + i] = static_cast<uint8_t>(v);
  }
  out = g;
  return true;
}

Guid Guid::Parse(StringView s) {
  Guid g;
  if (!TryParse(s, g)) {
    String m = u"'";
    m += s;
    m += u"' n'est pas un GUID valide";
    throw EConvertError(m);
  }
  return g;
}

String Guid::ToString() const {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String r;
  r.reserve(38);
  auto hex = [&](uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) r += kHex[(v >> (4 * i)) & 0xF];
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
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(D3 >> (8 * i));
  std::memcpy(b.data() + 8, D4.data(), 8);
  return b;
}

Guid Guid::FromBytes(const uint8_t* b) {
  Guid g;
  g.D1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  g.D2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  std::memcpy(g.D4.data(), b + 8, 8);
  return g;
}

Guid CreateGUID() {
  std::array<uint8_t, 16> b;
  OctetsAleatoires(b.data(), b.size());
  Guid g = Guid::FromBytes(b.data());
  g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
  return g;
}

size_t GuidHash::operator()(const Guid& g) const noexcept {
  auto b = g.ToBytes();
  uint64_t a, c;
  std::memcpy(&a, b.data(), 8);
  std::memcpy(&c, b.data() + 8, 8);
  return std::hash<uint64_t>{}(a ^ (c * 0x9E3779B97F4A7C15ULL));
}

}  // namespace orv
