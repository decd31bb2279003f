// The server's answer to the authentication challenge, as the client login reads it: whatever the
// bytes, deciphering with the challenge cipher and decoding never crash; the answer decodes exactly
// when the clear bytes are at least five, and then gives back the kind, the ident and the rest as
// the channel key. The first byte chooses between reading the bytes as clear or as enciphered.
#include <cstddef>
#include <cstdint>

#include "fuzz/Commun.h"
#include "system/crypto/Chiffreur.h"
#include "users/connexion/GestionnaireLoginClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  if (ATaille == 0) return 0;
  const bool chiffre = (AOctets[0] & 1) != 0;
  TBytes clair(AOctets + 1, AOctets + ATaille);
  if (chiffre) {
    static const Ref<IChiffreur> chiffreur =
        CreerChiffreurDefi(TypeLoginOffusque::Create(u"Jean.Dupont"), TCompareOptions{coIgnoreCase, coIgnoreNonSpace},
                           TypeMotDePasseOffusque::Create(u"ABCDEF0123456789"));
    const TBytes chiffres = clair;
    if (!chiffreur->TryDechiffrerOctets(chiffres, clair)) return 0;
    // A deciphered answer enciphers back to the same bytes (the IV is fixed).
    ORV_FUZZ_VERIFIER(chiffreur->ChiffrerOctets(clair) == chiffres);
  }
  TypeReponseAuthentificationUtilisateur reponse;
  const bool decode = DecoderReponseAuthentification(clair, reponse);
  ORV_FUZZ_VERIFIER(decode == (clair.size() >= 5));
  if (!decode) {
    ORV_FUZZ_VERIFIER(reponse.GenreUtilisateur == 0 && reponse.IdentUtilisateur == 0 &&
                      reponse.SecretChiffrement.empty());
    return 0;
  }
  ORV_FUZZ_VERIFIER(reponse.GenreUtilisateur == clair[0]);
  ORV_FUZZ_VERIFIER((reponse.IdentUtilisateur & 0xFF) == clair[1] && reponse.IdentUtilisateur >> 24 == clair[4]);
  ORV_FUZZ_VERIFIER(reponse.SecretChiffrement == TBytes(clair.begin() + 5, clair.end()));
  return 0;
}
