// The functional rights stored with a profile (its Droits bytes, read from the users-base file or a
// server). Whatever the bytes, the set keeps exactly the first 32 of them, and the authorisations
// read from it give back the set's mirrored positions and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/Commun.h"
#include "users/connexion/DroitsFonctionnels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const TBytes entree(AOctets, AOctets + ATaille);
  const TypeDroitsFonctionnels droits = DroitsFonctionnelsDeOctets(entree);
  TBytes attendu(entree.begin(), entree.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(ATaille, 32)));
  attendu.resize(32, 0);
  ORV_FUZZ_VERIFIER(OctetsDeDroitsFonctionnels(droits) == attendu);

  TypeDroitsFonctionnels mirees;
  for (int16_t position : PositionsAutorisationsFonctionnellesAdmin())
    if (position >= 0) mirees.Inclure(static_cast<uint8_t>(position));
  const TypeAutorisationsFonctionnellesAdmin autorisations = AutorisationsDeDroitsFonctionnels(droits);
  const TypeDroitsFonctionnels retour = DroitsFonctionnelsDAutorisations(autorisations);
  ORV_FUZZ_VERIFIER(retour == droits * mirees);
  ORV_FUZZ_VERIFIER(AutorisationsDeDroitsFonctionnels(retour) == autorisations);
  ORV_FUZZ_VERIFIER(!autorisations[122] && !autorisations[123]);
  return 0;
}
