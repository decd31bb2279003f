// What a data server answers about its connected sessions, as the connected users' list reads it:
// the exclusive-mode flag and the array of session records, through their parameter serialisers as
// the service's proxy reads them. Whatever the bytes: only the formatter's expected errors come out,
// nothing is allocated for a count the bytes do not hold, and an array read writes back and reads
// again the same.
#include <cstddef>
#include <cstdint>

#include "administration/extensions/ServiceInfosServeur.h"
#include "fuzz/Commun.h"
#include "fuzz/ValeursParametres.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const TBytes octets = fuzz::Octets(AOctets, ATaille);
  size_t position = 0;
  bool exclusif = false;
  TAffUtilisateurConnecteDynArray sessions;
  if (!fuzz::LireValeurParametre(octets, position, exclusif) || !fuzz::LireValeurParametre(octets, position, sessions))
    return 0;
  const TBytes ecrits = fuzz::EcrireValeurParametre(sessions);
  TAffUtilisateurConnecteDynArray relues;
  size_t relecture = 0;
  ORV_FUZZ_VERIFIER(fuzz::LireValeurParametre(ecrits, relecture, relues) && relecture == ecrits.size());
  ORV_FUZZ_VERIFIER(fuzz::EcrireValeurParametre(relues) == ecrits);
  return 0;
}
