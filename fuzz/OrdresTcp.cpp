// The orders a peer sends on the TCP link, as the client side and the server side of the module
// dispatch them (host descriptions, ident records, ident requests and ends of relayed clients,
// network orders): the bytes arrive in pieces (the first input byte sets their size; its top bit
// sends them to the server side, else to the client side). Whatever the bytes, the dispatch never
// crashes and only fails with the module's format failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "comm/channels/AdresseSocket.h"
#include "comm/tcp/CommunicationTcpClient.h"
#include "comm/tcp/CommunicationTcpServeur.h"
#include "platform/loop/BoucleMessages.h"

namespace {

struct ModulesFuzz {
  orv::TBoucleMessages Boucle;
  orv::TCommunicationTcpClient Client{Boucle};
  orv::TCommunicationTcpServeur Serveur{Boucle};

  ModulesFuzz() {
    Client.SetAdresseServeur(orv::AdresseSocketDeTexte(orv::kFamilleIPv4, u"127.0.0.1:9"));
    Client.Activer();
    Serveur.SetAdresseServeur(orv::AdresseSocketDeTexte(orv::kFamilleIPv4, u"127.0.0.1:0"));
    Serveur.Activer();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  static ModulesFuzz* modules = new ModulesFuzz();
  if (ATaille == 0) return 0;
  const size_t morceau = 1 + AOctets[0] % 128;
  TCommunicationTcp& module = (AOctets[0] & 0x80) ? static_cast<TCommunicationTcp&>(modules->Serveur)
                                                  : static_cast<TCommunicationTcp&>(modules->Client);
  if (!module.Actif()) module.Activer();
  TPtrBufferDynamique buffer(TBufferDynamique::Create());
  for (size_t i = 1; i < ATaille; i += morceau) {
    const size_t n = std::min(morceau, ATaille - i);
    buffer->Put(AOctets + i, static_cast<int64_t>(n));
    try {
      module.TraiterBufferReception(*buffer, sockaddr_in{}, 0);
    } catch (const EMauvaisFormatEchangeDonneesException&) {
      buffer->Clear();
    }
  }
  return 0;
}
