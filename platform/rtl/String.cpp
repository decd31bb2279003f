#include "platform/rtl/String.h"

#include <unicode/ustring.h>

#include <climits>
#include <stdexcept>

namespace orv {

namespace {
constexpr UChar32 kRemplacement = 0xFFFD;

void VerifierTaille(size_t n) {
  if (n > static_cast<size_t>(INT32_MAX) / 4) throw std::length_error("texte trop long");
}
}  // namespace

std::string UTF8Encode(StringView s) {
  if (s.empty()) return {};
  VerifierTaille(s.size());
  std::string out(s.size() * 3, '\0');
  int32_t longueur = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &longueur,
                     reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()),
                     kRemplacement, nullptr, &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion UTF-8 impossible");
  out.resize(static_cast<size_t>(longueur));
  return out;
}

String UTF8ToString(std::string_view s) {
  if (s.empty()) return {};
  VerifierTaille(s.size());
  String out(s.size(), u'\0');
  int32_t longueur = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &longueur, s.data(), static_cast<int32_t>(s.size()), kRemplacement, nullptr,
                       &err);
  if (U_FAILURE(err)) throw std::runtime_error("conversion UTF-8 impossible");
  out.resize(static_cast<size_t>(longueur));
  return out;
}

String AsciiVersString(std::string_view s) { return String(s.begin(), s.end()); }

}  // namespace orv
