#include "foundation/text/Hexa.h"

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

String OctetsEnHexa(const uint8_t* aOctets, size_t aNombre, bool aMajuscules) {
  const char16_t* chiffres = aMajuscules ? u"0123456789ABCDEF" : u"0123456789abcdef";
  String r(aNombre * 2, u'0');
  for (size_t i = 0; i < aNombre; ++i) {
    r[2 * i] = chiffres[aOctets[i] >> 4];
    r[2 * i + 1] = chiffres[aOctets[i] & 0x0F];
  }
  return r;
}

String ConvertirOctetsEnHexa(const TBytes& aOctets, bool aMajuscules) {
  return OctetsEnHexa(aOctets.data(), aOctets.size(), aMajuscules);
}

bool ValeurChiffreHexa(char16_t c, uint8_t& v) {
  if (c >= u'0' && c <= u'9')
    v = static_cast<uint8_t>(c - u'0');
  else if (c >= u'A' && c <= u'F')
    v = static_cast<uint8_t>(c - u'A' + 10);
  else if (c >= u'a' && c <= u'f')
    v = static_cast<uint8_t>(c - u'a' + 10);
  else
    return false;
  return true;
}

bool HexaEnOctets(StringView aTexte, uint8_t* aSortie, size_t aNombre) {
  if (aTexte.size() != 2 * aNombre) return false;
  for (size_t i = 0; i < aNombre; ++i) {
    uint8_t haut, bas;
    if (!ValeurChiffreHexa(aTexte[2 * i], haut) || !ValeurChiffreHexa(aTexte[2 * i + 1], bas))
      return false;
    aSortie[i] = static_cast<uint8_t>(haut << 4 | bas);
  }
  return true;
}

void HexaEnOctetsOuErreur(StringView aTexte, uint8_t* aSortie, size_t aNombre) {
  if (!HexaEnOctets(aTexte, aSortie, aNombre)) throw EConvertError(String(RS_ValeurHexaIncorrecte));
}

bool HexaEnTableauOctets(StringView aTexte, TBytes& aOctets) {
  aOctets.assign(aTexte.size() / 2, 0);
  return aTexte.size() % 2 == 0 && HexaEnOctets(aTexte, aOctets.data(), aOctets.size());
}

}  // namespace orv
