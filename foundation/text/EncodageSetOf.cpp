/*
 * Writes a byte set as bracketed ordinals and runs, and reads such text back. The encoder emits
 * the longest runs in ascending order, so equal sets give equal text; the decoder also takes items
 * unordered, repeated or overlapping.
 */
#include "foundation/text/EncodageSetOf.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/Format.h"

namespace orv {

bool TEncodageSetOf::EncoderSetOfEnCHaine(String& AChaine, const TypeSetOfByte& ASetOf) {
  AChaine = u"[";
  bool premier = true;
  for (int n = 0; n < 256; ++n) {
    if (!ASetOf.Contient(static_cast<uint8_t>(n))) continue;
    int fin = n;
    while (fin < 255 && ASetOf.Contient(static_cast<uint8_t>(fin + 1))) ++fin;
    if (!premier) AChaine += u',';
    premier = false;
    AChaine += IntToStr(n);
    if (fin > n) AChaine += u".." + IntToStr(fin);
    // Skips the run just written: for members 2, 3 and 4, the loop goes on at 5.
    n = fin;
  }
  AChaine += u']';
  return true;
}

namespace {

// The whole piece must be an integer; blanks before it are allowed, not after.
bool LireOrdinal(StringView APiece, uint8_t& AOrdinal) {
  while (!APiece.empty() && APiece.front() <= u' ') APiece.remove_prefix(1);
  if (APiece.empty() || APiece.back() <= u' ') return false;
  int32_t valeur;
  if (!TryStrToInt(APiece, valeur)) return false;
  // Only the low 8 bits count: 256 reads as 0.
  AOrdinal = static_cast<uint8_t>(valeur & 0xFF);
  return true;
}

}  // namespace

bool TEncodageSetOf::DecoderChaineEnSetOf(StringView AChaine, TypeSetOfByte& ASetOf) {
  // Emptied before the checks, so text without brackets leaves an empty set.
  ASetOf.Vider();
  AChaine = Rogner(AChaine);
  if (AChaine.size() < 2 || AChaine.front() != u'[' || AChaine.back() != u']') return false;
  const StringView dedans = AChaine.substr(1, AChaine.size() - 2);
  if (dedans.empty()) return true;
  for (const String& item : DecouperChaine(dedans, u",")) {
    const std::vector<String> pieces = DecouperChaine(item, u"..");
    uint8_t premier, dernier;
    if (pieces.size() == 1) {
      if (!LireOrdinal(pieces[0], premier)) return false;
      ASetOf.Inclure(premier);
    } else if (pieces.size() == 2) {
      if (!LireOrdinal(pieces[0], premier) || !LireOrdinal(pieces[1], dernier)) return false;
      // The counter is an int because a uint8_t could never pass 255; a reversed pair such as 4..2
      // adds nothing.
      for (int n = premier; n <= dernier; ++n) ASetOf.Inclure(static_cast<uint8_t>(n));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace orv
