#include "foundation/text/Numerotation.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {

String Lettres(int32_t AValeur) {
  String texte;
  unsigned v = static_cast<uint16_t>(AValeur);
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
String ChiffreRomain(int AChiffre, char16_t AUn, char16_t ACinq, char16_t ADix) {
  switch (AChiffre) {
    case 0: return String();
    case 4: return String{AUn, ACinq};
    case 9: return String{AUn, ADix};
    default:
      if (AChiffre < 4) return String(static_cast<size_t>(AChiffre), AUn);
      return ACinq + String(static_cast<size_t>(AChiffre - 5), AUn);
  }
}

String Romain(int32_t AV) {
  // The thousands have no letters here: writing 1994 as "XCIV" would be a
  // wrong number, so values from 1000 on give no text, like 0.
  if (AV <= 0 || AV > 999) return String();
  return ChiffreRomain(AV / 100, u'C', u'D', u'M') + ChiffreRomain(AV % 100 / 10, u'X', u'L', u'C') +
         ChiffreRomain(AV % 10, u'I', u'V', u'X');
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
