// The host descriptions a peer sends on the TCP link and the server descriptions of the discovery
// answers: whatever the bytes, reading never crashes nor raises, and a description read whole
// writes a document that reads whole again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "comm/tcp/EnvoiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const std::span<const uint8_t> octets(AOctets, ATaille);
  TEnvoiHostClient client;
  if (client.Deserialiser(octets)) {
    TBytes ecrit;
    client.Serialiser(VHC_HostClient, ecrit);
    TEnvoiHostClient relu;
    if (!relu.Deserialiser(ecrit) || relu.FVersion != client.FVersion ||
        relu.FGenreApplication != client.FGenreApplication)
      std::abort();
  }
  TEnvoiHostServeurMinimal minimal;
  if (minimal.Deserialiser(octets)) {
    TBytes ecrit;
    minimal.Serialiser(VHS_HostServeurDer, ecrit);
    TEnvoiHostServeurMinimal relu;
    if (!relu.Deserialiser(ecrit) || relu.FVersion != minimal.FVersion) std::abort();
  }
  TEnvoiHostServeurAncien serveur;
  if (serveur.Deserialiser(octets)) {
    const TBytes ecrit = DocumentDescription([&](const Ref<IDOMNode>& ARacine) { serveur.EcrireXml(ARacine); });
    TEnvoiHostServeurAncien relu;
    if (!relu.Deserialiser(ecrit) || relu.FUrlsEspaces.size() != serveur.FUrlsEspaces.size()) std::abort();
  }
  return 0;
}
