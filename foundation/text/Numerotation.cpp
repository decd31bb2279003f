#include "foundation/text/Numerotation.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {

String Lettres(int32_t valeur) {
  String texte;
  unsigned v = static_cast<uint16_t>(valeur);
  while (v != 0) {
    const unsigned r = v % 26;
    if (r > 0) {
      texte.insert(texte.begin(), static_cast<char16_t>(u'A' + r - 1));
      v -= r;
    } else {
      texte.insert(texte.begin(), u'Z');
      v -= 26;
    }
    v /= 26;
  }
  return texte;
}

// One decimal digit written with its one, five and ten letters.
String ChiffreRomain(int chiffre, char16_t un, char16_t cinq, char16_t dix) {
  switch (chiffre) {
    case 0: return String();
    case 4: return String{un, cinq};
    case 9: return String{un, dix};
    default:
      if (chiffre < 4) return String(static_cast<size_t>(chiffre), un);
      return cinq + String(static_cast<size_t>(chiffre - 5), un);
  }
}

String Romain(int32_t v) {
  // The thousands have no letters here: writing 1994 as "XCIV" would be a
  // wrong number, so values from 1000 on give no text, like 0.
  if (v <= 0 || v > 999) return String();
  return ChiffreRomain(v / 100, u'C', u'D', u'M') + ChiffreRomain(v % 100 / 10, u'X', u'L', u'C') +
         ChiffreRomain(v % 10, u'I', u'V', u'X');
}

}  // namespace

String TNumerotation::IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat) {
  switch (AFormat) {
    case nABC: return Lettres(AValue);
    case NRoman: return Romain(AValue);
    default: return IntToStr(AValue);
  }
}

}  // namespace orv
