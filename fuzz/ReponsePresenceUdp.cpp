// The discovery answers any host of the network may send: whatever the bytes, opening never
// crashes, an opened answer is its payload whose check value is the one it carries, and the
// search turns it into at most one line, never raising. The bytes are also tried as the payload
// of a well-formed answer, so that the description reader is reached behind the check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "comm/channels/AdresseSocket.h"
#include "comm/discovery/RechercheServeursUDP.h"
#include "platform/loop/BoucleMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  static TBoucleMessages boucle;
  const std::span<const uint8_t> octets(AOctets, ATaille);
  const TBytes payload = OuvrirReponsePresence(octets);
  if (!payload.empty()) {
    if (ATaille < 13 || payload.size() != ATaille - 12 ||
        std::memcmp(payload.data(), AOctets + 12, payload.size()) != 0)
      std::abort();
    const uint32_t controle = ValeurControleReponsePresence(payload);
    if (std::memcmp(&controle, AOctets + 8, 4) != 0) std::abort();  // little-endian host
  }
  TBytes enveloppe(std::begin(kSignatureRechercheUDP), std::end(kSignatureRechercheUDP));
  const uint32_t controle = ValeurControleReponsePresence(octets);
  for (int i = 0; i < 4; ++i) enveloppe.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  enveloppe.insert(enveloppe.end(), octets.begin(), octets.end());
  if (ATaille > 0 && OuvrirReponsePresence(enveloppe) != TBytes(octets.begin(), octets.end())) std::abort();
  TRechercheServeursUDP recherche(boucle);
  const sockaddr_storage source = AdresseSocketDeTexte(kFamilleIPv4, u"192.0.2.7:21200");
  recherche.TraiterDatagramme(octets, source);
  recherche.TraiterDatagramme(enveloppe, source);
  if (recherche.Table().Nombre() > 1) std::abort();
  return 0;
}
