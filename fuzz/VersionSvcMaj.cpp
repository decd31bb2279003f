// Fuzz target of a version as the update service sends it to a program, in its compact form (the
// version of NouvelleVersionDisponible, the answer of ChercherDerniereVersionEx). Whatever the
// bytes, reading either fails with the error of invalid version numbers or gives a version whose
// compact form reads back the same, and that the update client can compare with its best version
// and show.
#include "foundation/serialisation/Version.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  TypeVersion lue;
  try {
    lue = TypeVersion::DepuisOctets(fuzz::Octets(AOctets, ATaille));
  } catch (const Exception& e) {
    ORV_FUZZ_VERIFIER(e.Message() == u"Numéros de version invalides.");
    return 0;
  }
  ORV_FUZZ_VERIFIER(TypeVersion::DepuisOctets(lue.EnOctets()) == lue);
  const TypeVersion meilleure{2026, 1, 0, 0};
  ORV_FUZZ_VERIFIER((lue == meilleure) != (lue != meilleure));
  ORV_FUZZ_VERIFIER(!lue.EnChaine().empty() || lue.Numeros.empty());
  return 0;
}
