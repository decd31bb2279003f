#include "foundation/text/Base64Ansi.h"

#include "platform/rtl/Encodages.h"

namespace orv {

String EncoderBase64(std::span<const uint8_t> AOctets, size_t AColonnes) {
  static constexpr char16_t kAlphabet[] =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  String texte;
  const size_t caracteres = (AOctets.size() + 2) / 3 * 4;
  texte.reserve(caracteres + (AColonnes ? caracteres / AColonnes * 2 : 0));
  size_t colonne = 0;
  auto ajouter = [&](char16_t c) {
    if (AColonnes && colonne == AColonnes) {
      texte += u"\r\n";
      colonne = 0;
    }
    texte += c;
    ++colonne;
  };
  for (size_t i = 0; i < AOctets.size(); i += 3) {
    const size_t reste = AOctets.size() - i;
    const uint32_t bloc = uint32_t{AOctets[i]} << 16 | (reste > 1 ? uint32_t{AOctets[i + 1]} << 8 : 0) |
                          (reste > 2 ? uint32_t{AOctets[i + 2]} : 0);
    ajouter(kAlphabet[bloc >> 18 & 63]);
    ajouter(kAlphabet[bloc >> 12 & 63]);
    ajouter(reste > 1 ? kAlphabet[bloc >> 6 & 63] : u'=');
    ajouter(reste > 2 ? kAlphabet[bloc & 63] : u'=');
  }
  return texte;
}

String EncoderBase64Ansi(StringView aTexte) { return EncoderBase64(TEncoding::ANSI().GetBytes(aTexte)); }

}  // namespace orv
