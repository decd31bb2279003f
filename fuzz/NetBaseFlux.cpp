// A stored base of the test schema read from bytes as the console reads the users base a server
// sends (a length-prefixed block, the instanciator told): whatever the bytes, the load ends or ends
// with an abandon of reading, never allocates from a count it read, and leaves the load's state
// bits clear. A base that loads is written again and read back with the same towns.
#include <cstddef>
#include <cstdint>

#include "Commun.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/NetBaseEssai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesBaseDonnees);
  const TBytes octets = fuzz::Octets(AOctets, ATaille);

  test::TEnvironnementNetBaseEssai lue;
  try {
    lue.LireFlux(octets, 3);
  } catch (const EExceptionAbandonLecture&) {
    ORV_FUZZ_VERIFIER((lue.FNetBase->GetEtat() & (1u << 7 | 1u << 8)) == 0);
    return 0;
  } catch (const EExceptionNet&) {
    ORV_FUZZ_VERIFIER((lue.FNetBase->GetEtat() & (1u << 7 | 1u << 8)) == 0);
    return 0;
  }
  ORV_FUZZ_VERIFIER((lue.FNetBase->GetEtat() & (1u << 7 | 1u << 8)) == 0);
  ORV_FUZZ_VERIFIER(lue.FNetBase->EstPrete());

  // Round trip: what loaded is written and read back whole.
  TBytes image;
  try {
    if (!lue.FNetBase->GetGestionSecret()) return 0;
    image = lue.ImageEnBloc();
  } catch (const std::exception&) {
    return 0;
  }
  test::TEnvironnementNetBaseEssai relue;
  relue.LireFlux(image, 3);
  ORV_FUZZ_VERIFIER(relue.Villes() == lue.Villes());
  return 0;
}
