/*
 * Converts bytes to hexadecimal text and back, through plain buffers or TBytes. The decoders share
 * HexaEnOctets and differ in how they size the output and report bad text.
 */
#include "foundation/text/Hexa.h"

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

String OctetsEnHexa(const uint8_t* AOctets, size_t ANombre, bool AMajuscules) {
  const char16_t* chiffres = AMajuscules ? u"0123456789ABCDEF" : u"0123456789abcdef";
  String r(ANombre * 2, u'0');
  for (size_t i = 0; i < ANombre; ++i) {
    // The byte 0xA5 gives "a" from its high four bits, then "5" from its low four.
    r[2 * i] = chiffres[AOctets[i] >> 4];
    r[2 * i + 1] = chiffres[AOctets[i] & 0x0F];
  }
  return r;
}

String ConvertirOctetsEnHexa(const TBytes& AOctets, bool AMajuscules) {
  return OctetsEnHexa(AOctets.data(), AOctets.size(), AMajuscules);
}

bool ValeurChiffreHexa(char16_t AC, uint8_t& AV) {
  if (AC >= u'0' && AC <= u'9')
    AV = static_cast<uint8_t>(AC - u'0');
  else if (AC >= u'A' && AC <= u'F')
    AV = static_cast<uint8_t>(AC - u'A' + 10);
  else if (AC >= u'a' && AC <= u'f')
    AV = static_cast<uint8_t>(AC - u'a' + 10);
  else
    return false;
  return true;
}

bool HexaEnOctets(StringView ATexte, uint8_t* ASortie, size_t ANombre) {
  // The exact length is checked before anything is written, so ASortie needs room for ANombre
  // bytes and no more.
  if (ATexte.size() != 2 * ANombre) return false;
  for (size_t i = 0; i < ANombre; ++i) {
    uint8_t haut, bas;
    if (!ValeurChiffreHexa(ATexte[2 * i], haut) || !ValeurChiffreHexa(ATexte[2 * i + 1], bas)) return false;
    // "3F" gives 3 x 16 + 15 = 63.
    ASortie[i] = static_cast<uint8_t>(haut << 4 | bas);
  }
  return true;
}

void HexaEnOctetsOuErreur(StringView ATexte, uint8_t* ASortie, size_t ANombre) {
  if (!HexaEnOctets(ATexte, ASortie, ANombre)) throw EConvertError(String(RS_ValeurHexaIncorrecte));
}

bool HexaEnTableauOctets(StringView ATexte, TBytes& AOctets) {
  // The array is resized even when the result is false: "abc" leaves one zero byte.
  AOctets.assign(ATexte.size() / 2, 0);
  return ATexte.size() % 2 == 0 && HexaEnOctets(ATexte, AOctets.data(), AOctets.size());
}

}  // namespace orv
