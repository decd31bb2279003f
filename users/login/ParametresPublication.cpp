/*
 * Converts publication parameters from the older form, where ports are texts, to the current one,
 * where they are 16-bit numbers; the other fields are copied unchanged.
 */
#include "users/login/ParametresPublication.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Zero stands for text that does not parse. The mask wraps other values: "8080" stays 8080,
// "65616" becomes 80 and "-1" becomes 65535.
uint16_t PublicationPort(StringView ATexte) {
  int32_t valeur = 0;
  if (!TryStrToInt(ATexte, valeur)) return 0;
  return static_cast<uint16_t>(static_cast<uint32_t>(valeur) & 0xFFFF);
}

}  // namespace

TypeParametresPublication TypeParametresPublication::CreateDepuisV1(const TypeParametresPublicationV1& AV1) {
  TypeParametresPublication p;
  p.AdresseIPEcoute = AV1.AdresseIPEcoute;
  p.PortTcpEcoute = PublicationPort(AV1.PortTcpEcoute);
  p.AdresseIPEcouteAdmin = AV1.AdresseIPEcouteAdmin;
  p.PortTcpAdmin = PublicationPort(AV1.PortTcpAdmin);
  p.Chiffre = AV1.Chiffre;
  p.Racine = AV1.Racine;
  p.AdressesIPLocale = AV1.AdressesIPLocale;
  p.NomMachineLocal = AV1.NomMachineLocal;
  p.AdressePublique = AV1.AdressePublique;
  p.PortTcpPublic = PublicationPort(AV1.PortTcpPublic);
  p.DateDerniereUtilisation = AV1.DateDerniereUtilisation;
  return p;
}

}  // namespace orv
