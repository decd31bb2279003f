// Certificates read from files, stores and peers, and the properties files of the stores: whatever
// the bytes, loading never crashes, every field of a certificate that loads can be read, and a
// properties file that was read writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  if (AOctets[0] == 'P') {
    const auto proprietes =
        LireProprietesCertificat(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
    if (LireProprietesCertificat(EcrireProprietesCertificat(proprietes)) != proprietes) std::abort();
    return 0;
  }
  Ref<ICertificat> c;
  try {
    c = ChargerCertificat(TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    return 0;
  }
  try {
    for (uint32_t format : {CERT_SIMPLE_NAME_STR, CERT_OID_NAME_STR, CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG}) {
      c->NomSujet(format);
      c->NomEmetteur(format);
    }
    c->UsagesEtendus();
    c->UsagesCle();
    if (c->EstValideA(c->DebutValidite()) && c->FinValidite() < c->DebutValidite()) std::abort();
    c->Empreinte(0x31);
    c->NomsDns();
    c->IdentifiantCleSujet();
    c->IdentifiantCleAutorite();
    c->UrlEmetteur();
    c->EstEmisPar(c->NomEmetteur(CERT_X500_NAME_STR), {1});
    const uint8_t clair[4] = {1, 2, 3, 4};
    c->ChiffrerAvecClePublique(clair, sizeof clair, nullptr, BCRYPT_PAD_PKCS1, 0);
  } catch (const Exception&) {
    // Names the text codec cannot write back, keys that are not RSA: refused, not crashed.
  }
  return 0;
}
