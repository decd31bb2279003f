// The bytes a TLS peer sends: a client context that has said hello takes whatever comes back, in
// one piece or cut anywhere, without crashing; a failure is the TLS error and abandons it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/crypto/ContexteSecuriteTLS.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No store of the machine or the user, nor the system's authorities: nothing to trust, and no
  // bundle parsed again for every input.
  setenv("ORV_CERTIFICATS_MACHINE", "/nonexistent/orv-fuzz", 1);
  setenv("ORV_CERTIFICATS_UTILISATEUR", "/nonexistent/orv-fuzz", 1);
  setenv("SSL_CERT_FILE", "/nonexistent/orv-fuzz", 1);
  setenv("SSL_CERT_DIR", "/nonexistent/orv-fuzz", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 1) return 0;
  Ref<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", AOctets[0] & 1, {}, 0x801C));
  client->Demarrer();
  client->RecupererDonneesAEmettre();
  const size_t coupe = ATaille > 1 ? 1 + AOctets[0] % (ATaille - 1) : 1;
  try {
    client->AjouterDonneesRecues(TBytes(AOctets + 1, AOctets + coupe));
    client->AjouterDonneesRecues(TBytes(AOctets + coupe, AOctets + ATaille));
  } catch (const Exception&) {
    if (client->Etat() != TypeEtatContexteTLS::ECT_Abandonne) std::abort();
  }
  return 0;
}
