// The header lines of a mail carry subjects and names typed by users: whatever
// the text, the encoded line is ASCII, an ASCII line is left as it is, no
// encoded word is longer than 75 characters, and reading the line back as
// readers do (blanks between two encoded words dropped) gives the text's UTF-8
// again (when the text itself holds no "=?", which readers would take for an
// encoded word): the text's own blanks never sit alone between two encoded
// words. The time spent stays linear in the length of the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/EncodageEnteteMime.h"

namespace {

int ValeurHexa(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  return -1;
}

// The bytes of the line with its encoded words decoded, as a reader gets them;
// aborts on a malformed or too long encoded word.
std::string Decoder(orv::StringView ALigne) {
  static constexpr orv::StringView kOuverture = u"=?utf-8?Q?";
  std::string octets;
  bool blancsApresMot = false;  // only blanks since the end of an encoded word
  std::string blancs;           // those blanks, dropped when another encoded word follows
  for (size_t i = 0; i < ALigne.size();) {
    if (ALigne.substr(i, kOuverture.size()) != kOuverture) {
      const char16_t c = ALigne[i++];
      if (c >= 128) std::abort();
      blancsApresMot = blancsApresMot && (c == u' ' || c == u'\t');
      if (blancsApresMot) {
        blancs += static_cast<char>(c);
        continue;
      }
      octets += blancs;
      blancs.clear();
      octets += static_cast<char>(c);
      continue;
    }
    blancs.clear();
    const size_t debutMot = i;
    for (i += kOuverture.size();;) {
      if (i + 1 < ALigne.size() && ALigne[i] == u'?' && ALigne[i + 1] == u'=') break;
      if (i >= ALigne.size()) std::abort();
      if (ALigne[i] != u'=') {
        octets += static_cast<char>(ALigne[i++]);
        continue;
      }
      if (i + 2 >= ALigne.size()) std::abort();
      const int fort = ValeurHexa(ALigne[i + 1]), faible = ValeurHexa(ALigne[i + 2]);
      if (fort < 0 || faible < 0) std::abort();
      octets += static_cast<char>(fort * 16 + faible);
      i += 3;
    }
    i += 2;
    if (i - debutMot > 75) std::abort();
    blancsApresMot = true;
  }
  return octets + blancs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const bool aparies = AOctets[0] & 1;
  const String texte =
      UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets) + 1, ATaille - 1));
  const String ligne = TEncodageEnteteMime::EncoderEntete(texte, aparies);
  bool ascii = true;
  for (const char16_t c : texte) ascii = ascii && c < 128;
  if (ascii) {
    if (ligne != texte) std::abort();
    return 0;
  }
  const std::string utf8 = UTF8Encode(texte);
  if (utf8.find("=?") != std::string::npos) {
    for (const char16_t c : ligne)
      if (c >= 128) std::abort();
    return 0;
  }
  if (Decoder(ligne) != utf8) std::abort();
  return 0;
}
