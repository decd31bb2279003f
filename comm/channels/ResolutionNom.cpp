/*
 * Resolves a host and service into socket addresses through the system resolver, and picks one
 * address from such a list. ResoudreNom raises on failure, whereas ChoisirAdresseIPv4DePreference
 * always returns a value.
 */
#include "comm/channels/ResolutionNom.h"

#include "comm/channels/Chaines_Reseau.h"
#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

std::vector<sockaddr_storage> ResoudreNom(StringView ANom, StringView AService, int AFlags, int AFamille,
                                          int ATypeSocket, int AProtocole) {
  TSingletonInitialisationWinsock::Initialiser();
  std::vector<sockaddr_storage> adresses;
  const int code = ResoudreNomSysteme(UTF8Encode(ANom), UTF8Encode(AService), AFlags, AFamille, ATypeSocket,
                                      AProtocole, adresses);
  if (code != 0) throw Exception(Format(RS_EchecResolutionDns, {ANom, code, TexteErreurResolution(code)}));
  return adresses;
}

sockaddr_storage ChoisirAdresseIPv4DePreference(std::span<const sockaddr_storage> AAdresses) {
  for (const sockaddr_storage& adresse : AAdresses)
    if (adresse.ss_family == kFamilleIPv4) return adresse;
  // Without an IPv4 address the resolver's first choice is kept; an empty list gives a zeroed
  // address, whose family is 0.
  return AAdresses.empty() ? sockaddr_storage{} : AAdresses.front();
}

}  // namespace orv
