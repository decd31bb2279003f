// Port numbers as the administrator types them in the connection and port fields: their nature,
// the reading of a number or a service name, and the checks with their French messages.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

enum TypeNaturePort : uint8_t {
  npServiceInconnu,  // a name that is not a known service
  npNumeroInvalide,  // a number outside 0..65535
  npZero,            // 0 or nothing
  npReserve,         // 1..1023
  npEnregistre,      // 1024..49151
  npDynamique,       // 49152..65535
};

TypeNaturePort ClasserPort(uint16_t APort);
// No text: npZero and 0; a decimal integer: its nature, or npNumeroInvalide and 0 outside
// 0..65535; any other text is looked up as a TCP service name: its port and nature, or
// npServiceInconnu and 0.
TypeNaturePort LirePort(StringView ATexte, uint16_t& APort);
// The port when it is a usable one; else raises "… n'est pas un numéro de port valide.".
uint16_t PortDeTexte(StringView ATexte);
// Empty for 0, else the decimal number.
String TexteDePort(uint16_t APort);

// False for 0; true for the others, with a warning for a reserved port unless ASansAvertissement;
// false for a port of APortsInterdits (its message replaces the warning). AMessage is empty when
// there is nothing to say.
bool VerifierPort(uint16_t APort, bool ASansAvertissement, std::span<const uint16_t> APortsInterdits,
                  String& AMessage);
// LirePort, false for an unknown service or an invalid number, then VerifierPort.
bool VerifierTextePort(StringView ATexte, bool ASansAvertissement, std::span<const uint16_t> APortsInterdits,
                       uint16_t& APort, String& AMessage);

}  // namespace orv
