/*
 * Turns the text of a port field into a number with its nature, and judges whether that port may
 * be used. LirePort is the common entry: it tries a decimal integer first and a service name next,
 * then ClasserPort gives the range. PortDeTexte raises on an unusable result, while
 * VerifierTextePort returns a message and leaves the remaining checks to VerifierPort.
 */
#include "comm/channels/Ports.h"

#include <algorithm>

#include "comm/channels/Chaines_Reseau.h"
#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Sockets.h"

namespace orv {

namespace {

// An optional sign then decimal digits: true, with AValeur when it fits 0..65535 (else -1).
bool EstEntierDecimal(StringView ATexte, int32_t& AValeur) {
  size_t i = (!ATexte.empty() && (ATexte[0] == u'-' || ATexte[0] == u'+')) ? 1 : 0;
  // Covers the empty text and a lone sign, so "-" is looked up as a service name.
  if (i == ATexte.size()) return false;
  const bool negatif = ATexte[0] == u'-';
  int32_t valeur = 0;
  for (; i < ATexte.size(); ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    // Growth stops past 65535, so long input cannot overflow: "99999999" stays at 99999, and the
    // remaining characters are still checked as digits.
    if (valeur <= 0xFFFF) valeur = valeur * 10 + (ATexte[i] - u'0');
  }
  // "-0" gives 0, while "-5" and "65536" give -1, which LirePort reports as npNumeroInvalide.
  AValeur = (negatif && valeur != 0) || valeur > 0xFFFF ? -1 : valeur;
  return true;
}

}  // namespace

TypeNaturePort ClasserPort(uint16_t APort) {
  if (APort == 0) return npZero;
  if (APort <= 1023) return npReserve;
  if (APort <= 49151) return npEnregistre;
  return npDynamique;
}

TypeNaturePort LirePort(StringView ATexte, uint16_t& APort) {
  APort = 0;
  if (ATexte.empty()) return npZero;
  int32_t valeur = 0;
  if (EstEntierDecimal(ATexte, valeur)) {
    if (valeur < 0) return npNumeroInvalide;
    APort = static_cast<uint16_t>(valeur);
    return ClasserPort(APort);
  }
  TSingletonInitialisationWinsock::Initialiser();
  uint16_t port = 0;
  // The lookup fills a local variable, so APort stays 0 for an unknown service.
  if (!PortDuService(UTF8Encode(ATexte), "tcp", port)) return npServiceInconnu;
  APort = port;
  return ClasserPort(port);
}

uint16_t PortDeTexte(StringView ATexte) {
  uint16_t port = 0;
  switch (LirePort(ATexte, port)) {
    case npReserve:
    case npEnregistre:
    case npDynamique:
      return port;
    // npZero lands here too: an empty text and "0" raise just like an unknown service.
    default:
      throw Exception(Format(RS_TexteNumeroPortInvalide, {ATexte}));
  }
}

String TexteDePort(uint16_t APort) { return APort == 0 ? String() : IntToStr(APort); }

bool VerifierPort(uint16_t APort, bool ASansAvertissement, std::span<const uint16_t> APortsInterdits,
                  String& AMessage) {
  AMessage.clear();
  switch (ClasserPort(APort)) {
    case npZero:
      AMessage = Format(RS_NumeroPortInvalide, {APort});
      return false;
    case npReserve:
      if (!ASansAvertissement) AMessage = Format(RS_PortReserve, {APort});
      break;
    default:
      break;
  }
  // Reached by reserved ports too: port 80 alone gives true with a warning, but false with the
  // other message when it is in the list.
  if (std::find(APortsInterdits.begin(), APortsInterdits.end(), APort) != APortsInterdits.end()) {
    AMessage = Format(RS_PortInterdit, {APort});
    return false;
  }
  return true;
}

bool VerifierTextePort(StringView ATexte, bool ASansAvertissement, std::span<const uint16_t> APortsInterdits,
                       uint16_t& APort, String& AMessage) {
  AMessage.clear();
  switch (LirePort(ATexte, APort)) {
    case npServiceInconnu:
      AMessage = Format(RS_ServiceIntrouvable, {ATexte});
      return false;
    case npNumeroInvalide:
      AMessage = Format(RS_TexteNumeroPortInvalide, {ATexte});
      return false;
    default:
      // An empty text arrives here as port 0 and is refused by VerifierPort.
      return VerifierPort(APort, ASansAvertissement, APortsInterdits, AMessage);
  }
}

}  // namespace orv
