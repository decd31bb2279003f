/*
 * Converts text between UTF-16 and UTF-8 and trims it. Both conversions measure the leading ASCII
 * run a word at a time, copy it as it is, and hand only the remainder to ICU, which writes into a
 * buffer already sized for the worst case; the length ICU reports then cuts the result to size.
 */
#include "platform/rtl/String.h"

#include <unicode/ustring.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace orv {

namespace {
constexpr UChar32 kRemplacement = 0xFFFD;

// Keeps the lengths given to ICU within int32_t: UTF-8 output needs up to 3 bytes per unit, and 3
// * (INT32_MAX / 4) still fits.
void VerifierTaille(size_t AN) {
  if (AN > static_cast<size_t>(INT32_MAX) / 4) throw std::length_error("texte trop long");
}
}  // namespace

namespace {

// The length of the leading run of ASCII units (below 0x80), read a machine
// word at a time.
size_t PrefixeAscii(StringView AS) noexcept {
  const char16_t* p = AS.data();
  const size_t n = AS.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t mot;
    std::memcpy(&mot, p + i, sizeof mot);
    // Tests bits 7 to 15 of four units at once, whatever the byte order; the loop below then finds
    // the exact unit.
    if (mot & 0xFF80'FF80'FF80'FF80ull) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

size_t PrefixeAscii(std::string_view AS) noexcept {
  const char* p = AS.data();
  const size_t n = AS.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t mot;
    std::memcpy(&mot, p + i, sizeof mot);
    if (mot & 0x8080'8080'8080'8080ull) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::string UTF8Encode(StringView AS) {
  if (AS.empty()) return {};
  VerifierTaille(AS.size());
  // Plain ASCII, the usual case of names and keys, is copied as it is; ICU
  // converts from the first other unit on.
  const size_t ascii = PrefixeAscii(AS);
  std::string out(AS.begin(), AS.begin() + static_cast<ptrdiff_t>(ascii));
  if (ascii == AS.size()) return out;
  const StringView reste = AS.substr(ascii);
  // A lone unit takes at most 3 bytes, a surrogate pair 4 for its two units. For u"aé", ascii is
  // 1, the buffer grows to 4, ICU writes 2 and the final size is 3.
  out.resize(ascii + reste.size() * 3);
  int32_t longueur = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data() + ascii, static_cast<int32_t>(reste.size() * 3), &longueur,
                     reinterpret_cast<const UChar*>(reste.data()), static_cast<int32_t>(reste.size()), kRemplacement,
                     nullptr, &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion UTF-8 impossible");
  out.resize(ascii + static_cast<size_t>(longueur));
  return out;
}

String UTF8ToString(std::string_view AS) {
  if (AS.empty()) return {};
  VerifierTaille(AS.size());
  const size_t ascii = PrefixeAscii(AS);
  String out(AS.begin(), AS.begin() + static_cast<ptrdiff_t>(ascii));
  if (ascii == AS.size()) return out;
  const std::string_view reste = AS.substr(ascii);
  // UTF-8 never gives more units than it has bytes: up to 3 bytes make one unit, 4 make two.
  out.resize(ascii + reste.size());
  int32_t longueur = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + ascii), static_cast<int32_t>(reste.size()), &longueur,
                       reste.data(), static_cast<int32_t>(reste.size()), kRemplacement, nullptr, &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion UTF-8 impossible");
  out.resize(ascii + static_cast<size_t>(longueur));
  return out;
}

String AsciiVersString(std::string_view AS) { return String(AS.begin(), AS.end()); }

// The result is a view into the caller's text and must not outlive it; all-blank text gives an
// empty view.
StringView Trim(StringView AS) {
  size_t debut = 0, fin = AS.size();
  while (debut < fin && AS[debut] <= u' ') ++debut;
  while (fin > debut && AS[fin - 1] <= u' ') --fin;
  return AS.substr(debut, fin - debut);
}

}  // namespace orv
