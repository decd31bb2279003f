/*
 * Grouping works on the text of a number, not its value, so it keeps the decimals exactly as
 * written; the integer version formats the magnitude, groups it and puts the sign back last.
 */
#include "foundation/time/GroupementMilliers.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

String GrouperMilliers(StringView AChaine, StringView ASeparateur) {
  if (ASeparateur.empty()) return String(AChaine);
  const size_t posDecimale = AChaine.find(TFormatSettings::Francais().DecimalSeparator);
  StringView entiere = AChaine.substr(0, posDecimale);
  const StringView fraction =
      posDecimale == StringView::npos ? StringView() : AChaine.substr(posDecimale);
  String texte;
  // The sign is set aside before counting; otherwise "-123" would count as four characters and
  // become "- 123".
  if (!entiere.empty() && entiere.front() == u'-') {
    texte += u'-';
    entiere.remove_prefix(1);
  }
  for (size_t i = 0; i < entiere.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: "1234567" gets one at i = 1 (6
    // left) and i = 4 (3 left).
    if (i > 0 && (entiere.size() - i) % 3 == 0) texte += ASeparateur;
    texte += entiere[i];
  }
  texte += fraction;
  return texte;
}

String FormaterEntierAvecSeparateurMilliers(int64_t AValeur) {
  // The magnitude is taken unsigned: negating INT64_MIN is not defined.
  const uint64_t grandeur =
      AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
  const char16_t sep = TFormatSettings::Francais().ThousandSeparator;
  const String texte = GrouperMilliers(UIntToStr(grandeur), StringView(&sep, 1));
  return AValeur < 0 ? u"-" + texte : texte;
}

}  // namespace orv
