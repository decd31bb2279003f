// The certificate files the import window reads (PEM with several certificates, DER, PKCS#7,
// PKCS#12 opened with a fixed pass phrase): whatever the bytes, reading never crashes nor goes
// beyond its bounds, and every certificate read can be named and fingerprinted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/crypto/Certificat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  std::vector<Ref<ICertificat>> certificats;
  try {
    certificats = LireCertificatsOctets(TBytes(AOctets, AOctets + ATaille), u"essai-fuzz", u"essai");
  } catch (const Exception&) {
    return 0;
  }
  if (certificats.empty() || certificats.size() > kNombreCertificatsFichierMax) std::abort();
  for (const Ref<ICertificat>& c : certificats) {
    try {
      c->NomSujet(CERT_SIMPLE_NAME_STR);
      c->NomEmetteur(CERT_SIMPLE_NAME_STR);
      if (c->Empreinte(0x31).size() != 20) std::abort();
      c->PossedeClePrivee();
    } catch (const Exception&) {
      // Names the text codec cannot write back: refused, not crashed.
    }
  }
  return 0;
}
