/*
 * Turns bytes into a marked, complemented form and back, refusing input whose marker does not
 * match the sensitivity asked for.
 */
#include "database/tests/essai/ChiffreurBaseEssai.h"

namespace orv::test {

TBytes TChiffreurBaseEssai::DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees ASensibilite) {
  // The empty test must precede the read of byte 0; a lone marker passes and gives an empty
  // result.
  if (AChiffre.empty() || AChiffre[0] != Marque(ASensibilite)) throw Exception(u"Chiffre incorrect");
  TBytes clair(AChiffre.begin() + 1, AChiffre.end());
  // The complement is computed as an int, so the cast keeps its low byte: 0xBE gives back 0x41.
  for (uint8_t& o : clair) o = static_cast<uint8_t>(~o);
  return clair;
}

TBytes TChiffreurBaseEssai::ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) {
  TBytes chiffre{Marque(ASensibilite)};
  for (uint8_t o : AClair) chiffre.push_back(static_cast<uint8_t>(~o));
  return chiffre;
}

}  // namespace orv::test
