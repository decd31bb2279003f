#include "foundation/text/EncodageSetOf.h"

#include "foundation/text/Chaine.h"
#include "platform/rtl/Format.h"

namespace orv {

bool TEncodageSetOf::EncoderSetOfEnCHaine(String& aChaine, const TypeSetOfByte& aSetOf) {
  aChaine = u"[";
  bool premier = true;
  for (int n = 0; n < 256; ++n) {
    if (!aSetOf.Contient(static_cast<uint8_t>(n))) continue;
    int fin = n;
    while (fin < 255 && aSetOf.Contient(static_cast<uint8_t>(fin + 1))) ++fin;
    if (!premier) aChaine += u',';
    premier = false;
    aChaine += IntToStr(n);
    if (fin > n) aChaine += u".." + IntToStr(fin);
    n = fin;
  }
  aChaine += u']';
  return true;
}

namespace {

// The whole piece must be an integer; blanks before it are allowed, not after.
bool LireOrdinal(StringView piece, uint8_t& ordinal) {
  while (!piece.empty() && piece.front() <= u' ') piece.remove_prefix(1);
  if (piece.empty() || piece.back() <= u' ') return false;
  int32_t valeur;
  if (!TryStrToInt(piece, valeur)) return false;
  ordinal = static_cast<uint8_t>(valeur & 0xFF);
  return true;
}

}  // namespace

bool TEncodageSetOf::DecoderChaineEnSetOf(StringView aChaine, TypeSetOfByte& aSetOf) {
  aSetOf.Vider();
  aChaine = Rogner(aChaine);
  if (aChaine.size() < 2 || aChaine.front() != u'[' || aChaine.back() != u']') return false;
  const StringView dedans = aChaine.substr(1, aChaine.size() - 2);
  if (dedans.empty()) return true;
  for (const String& item : DecouperChaine(dedans, u",")) {
    const std::vector<String> pieces = DecouperChaine(item, u"..");
    uint8_t premier, dernier;
    if (pieces.size() == 1) {
      if (!LireOrdinal(pieces[0], premier)) return false;
      aSetOf.Inclure(premier);
    } else if (pieces.size() == 2) {
      if (!LireOrdinal(pieces[0], premier) || !LireOrdinal(pieces[1], dernier)) return false;
      for (int n = premier; n <= dernier; ++n) aSetOf.Inclure(static_cast<uint8_t>(n));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace orv
