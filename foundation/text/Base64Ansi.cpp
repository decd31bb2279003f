/*
 * Converts bytes to Base64 text and back, three bytes to four characters of six bits each. The
 * encoder can wrap its lines, and the decoder skips line breaks and blanks, so wrapped text reads
 * back unchanged.
 */
#include "foundation/text/Base64Ansi.h"

#include "platform/rtl/Encodages.h"

namespace orv {

namespace {

// Gives -1 outside the alphabet, '=' included, so callers must deal with padding and blanks first.
int Base64ValeurCaractere(char16_t ACaractere) {
  if (ACaractere >= u'A' && ACaractere <= u'Z') return ACaractere - u'A';
  if (ACaractere >= u'a' && ACaractere <= u'z') return ACaractere - u'a' + 26;
  if (ACaractere >= u'0' && ACaractere <= u'9') return ACaractere - u'0' + 52;
  if (ACaractere == u'+') return 62;
  if (ACaractere == u'/') return 63;
  return -1;
}

}  // namespace

String EncoderBase64(std::span<const uint8_t> AOctets, size_t AColonnes) {
  static constexpr char16_t kAlphabet[] =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  String texte;
  // Rounds up to whole blocks: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  const size_t caracteres = (AOctets.size() + 2) / 3 * 4;
  texte.reserve(caracteres + (AColonnes ? caracteres / AColonnes * 2 : 0));
  size_t colonne = 0;
  auto ajouter = [&](char16_t ACaractere) {
    // Breaking before the next character, not after a full line, keeps the text from ending in a
    // line break. Zero columns means no wrapping.
    if (AColonnes && colonne == AColonnes) {
      texte += u"\r\n";
      colonne = 0;
    }
    texte += ACaractere;
    ++colonne;
  };
  for (size_t i = 0; i < AOctets.size(); i += 3) {
    const size_t reste = AOctets.size() - i;
    // Absent bytes count as zero bits: the single byte 0x4D gives "TQ==".
    const uint32_t bloc = uint32_t{AOctets[i]} << 16 | (reste > 1 ? uint32_t{AOctets[i + 1]} << 8 : 0) |
                          (reste > 2 ? uint32_t{AOctets[i + 2]} : 0);
    ajouter(kAlphabet[bloc >> 18 & 63]);
    ajouter(kAlphabet[bloc >> 12 & 63]);
    ajouter(reste > 1 ? kAlphabet[bloc >> 6 & 63] : u'=');
    ajouter(reste > 2 ? kAlphabet[bloc & 63] : u'=');
  }
  return texte;
}

String EncoderBase64Ansi(StringView ATexte) { return EncoderBase64(TEncoding::ANSI().GetBytes(ATexte)); }

// On false, AOctets holds the bytes decoded so far. Padding may be absent, but no data may follow
// it.
bool DecoderBase64(StringView ATexte, TBytes& AOctets) {
  AOctets.clear();
  AOctets.reserve(ATexte.size() / 4 * 3);
  uint32_t bloc = 0;
  int nombre = 0;
  bool fin = false;
  for (char16_t c : ATexte) {
    if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t') continue;
    if (c == u'=') {
      fin = true;
      continue;
    }
    const int v = Base64ValeurCaractere(c);
    if (v < 0 || fin) return false;
    bloc = bloc << 6 | static_cast<uint32_t>(v);
    if (++nombre == 4) {
      AOctets.push_back(static_cast<uint8_t>(bloc >> 16));
      AOctets.push_back(static_cast<uint8_t>(bloc >> 8));
      AOctets.push_back(static_cast<uint8_t>(bloc));
      bloc = 0;
      nombre = 0;
    }
  }
  // A lone character carries six bits, too few for a byte.
  if (nombre == 1) return false;
  // Two characters hold 12 bits, of which 4 are filler; three hold 18, so the first byte sits
  // above the low 10. For "TQ", 1232 >> 4 is 77, or 0x4D.
  if (nombre >= 2) AOctets.push_back(static_cast<uint8_t>(bloc >> (nombre == 2 ? 4 : 10)));
  if (nombre == 3) AOctets.push_back(static_cast<uint8_t>(bloc >> 2));
  return true;
}

}  // namespace orv
