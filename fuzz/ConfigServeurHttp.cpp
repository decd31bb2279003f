// Fuzz target of the HTTP server configuration file, which an administrator may edit by hand.
// Whatever the bytes, reading never crashes and a refused file leaves nothing behind; a file that
// reads is written back, and that text reads and is written identical.
#include "platform/win/ConfigServeurHttp.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  TypeConfigServeurHttp config;
  if (LireConfigServeurHttp(Texte(AOctets, ATaille), config) != 0) {
    ORV_FUZZ_VERIFIER(config.Reservations.empty() && config.Liaisons.empty());
    return 0;
  }
  for (const TypeReservationUrlStockee& r : config.Reservations) ORV_FUZZ_VERIFIER(VerifierReservationUrl(r) == 0);
  for (const TypeLiaisonCertificatStockee& l : config.Liaisons) ORV_FUZZ_VERIFIER(VerifierLiaisonCertificat(l) == 0);
  const std::string texte = ConfigServeurHttpEnTexte(config);
  TypeConfigServeurHttp relue;
  ORV_FUZZ_VERIFIER(LireConfigServeurHttp(texte, relue) == 0);
  ORV_FUZZ_VERIFIER(ConfigServeurHttpEnTexte(relue) == texte);
  return 0;
}
