// The publication parameters kept per data server (where it listens, its public address), and the
// older form that held the ports as texts, read from older users bases.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeParametresPublicationV1 {
  String AdresseIPEcoute;
  String PortTcpEcoute;
  String AdresseIPEcouteAdmin;
  String PortTcpAdmin;
  bool Chiffre = false;
  String Racine;
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;
  String PortTcpPublic;
  TDateTime DateDerniereUtilisation = 0;
};

struct TypeParametresPublication {
  String AdresseIPEcoute;
  uint16_t PortTcpEcoute = 0;
  String AdresseIPEcouteAdmin;
  uint16_t PortTcpAdmin = 0;
  bool Chiffre = false;
  String Racine;
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;
  uint16_t PortTcpPublic = 0;
  TDateTime DateDerniereUtilisation = 0;

  // Every field copied; a port that is not a number becomes 0, and only the low 16 bits of a
  // number are kept.
  static TypeParametresPublication CreateDepuisV1(const TypeParametresPublicationV1& AV1);
};
ORV_ENREGISTREMENT(TypeParametresPublication, AdresseIPEcoute, PortTcpEcoute, AdresseIPEcouteAdmin, PortTcpAdmin,
                   Chiffre, Racine, AdressesIPLocale, NomMachineLocal, AdressePublique, PortTcpPublic,
                   DateDerniereUtilisation);

}  // namespace orv
