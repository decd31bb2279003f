#include "foundation/text/Base64Ansi.h"

#include "platform/rtl/Encodages.h"

namespace orv {

String EncoderBase64Ansi(StringView aTexte) {
  static constexpr char16_t kAlphabet[] =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const TBytes o = TEncoding::ANSI().GetBytes(aTexte);
  String r;
  r.reserve((o.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= o.size(); i += 3) {
    const uint32_t v = uint32_t(o[i]) << 16 | uint32_t(o[i + 1]) << 8 | o[i + 2];
    r += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  if (const size_t reste = o.size() - i) {
    const uint32_t v = uint32_t(o[i]) << 16 | (reste == 2 ? uint32_t(o[i + 1]) << 8 : 0);
    r += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], reste == 2 ? kAlphabet[(v >> 6) & 63] : u'=',
          u'='};
  }
  return r;
}

}  // namespace orv
