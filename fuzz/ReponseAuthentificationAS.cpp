// The answer a data server gives to the console's login, as the console reads it: whatever the
// bytes, deciphering (the automatic login's cipher: AES with block chaining, no IV) and reading
// never crash; the answer is valid exactly when the clear bytes are at least five, and then gives
// back the user's number, the creation flag and the rest as the channel's key; an invalid answer
// leaves the record empty, also the key of a record read before. The first byte chooses between
// reading the bytes as clear or as enciphered.
#include <cstddef>
#include <cstdint>

#include "administration/entites/ServiceASAuthentification.h"
#include "fuzz/Commun.h"
#include "system/crypto/Chiffreur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  if (ATaille == 0) return 0;
  const bool chiffre = (AOctets[0] & 1) != 0;
  TBytes clair(AOctets + 1, AOctets + ATaille);
  if (chiffre) {
    static const Ref<IChiffreur> chiffreur = CreerChiffreurAes(TBytes(32, 0x5A), TBytes());
    const TBytes chiffres = clair;
    if (!chiffreur->TryDechiffrerOctets(chiffres, clair)) return 0;
    // A deciphered answer enciphers back to the same bytes (no IV).
    ORV_FUZZ_VERIFIER(chiffreur->ChiffrerOctets(clair) == chiffres);
  }
  TypeReponseAuthentificationASUtilisateur reponse;
  reponse.IdentUtilisateur = 77;
  reponse.NecessiteCreationSuperAdministrateur = true;
  reponse.SecretChiffrement = {1, 2, 3};
  const bool lue = LireReponseAuthentificationAS(clair, reponse);
  ORV_FUZZ_VERIFIER(lue == (clair.size() >= 5));
  if (!lue) {
    ORV_FUZZ_VERIFIER(reponse.IdentUtilisateur == 0 && !reponse.NecessiteCreationSuperAdministrateur &&
                      reponse.SecretChiffrement.empty());
    return 0;
  }
  ORV_FUZZ_VERIFIER(reponse.IdentUtilisateur ==
                    (static_cast<uint32_t>(clair[0]) | static_cast<uint32_t>(clair[1]) << 8 |
                     static_cast<uint32_t>(clair[2]) << 16 | static_cast<uint32_t>(clair[3]) << 24));
  ORV_FUZZ_VERIFIER(reponse.NecessiteCreationSuperAdministrateur == (clair[4] != 0));
  ORV_FUZZ_VERIFIER(reponse.SecretChiffrement == TBytes(clair.begin() + 5, clair.end()));
  return 0;
}
