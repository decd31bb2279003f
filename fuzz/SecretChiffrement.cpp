// The bytes of a base's secret that come from a base file: the secret block, the file around its
// canary, and the enciphered strings stored in it. The first byte chooses the reader, the rest is
// its input. Whatever the bytes, nothing crashes; a block that reads writes back to 1024 bytes that
// read to the same contents; the canary is found where a plain search finds it, and the streams
// are copied or left as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/text/Chaine.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv::fuzz {
namespace {

using TGestion = TGestionSecretChiffrementSymetrique;

void Bloc(const TBytes& AOctets) {
  auto secret = Creer<TGestion>(true, nullptr);
  try {
    secret->Lire(AOctets, nullptr);
  } catch (const std::exception&) {
    return;
  }
  TBytes client, support, filler, certificat;
  secret->LireContenu(client, support, filler, certificat);
  TBytes ecrit;
  try {
    ecrit = secret->EcrireBloc(0, SCC_CertificatActuel, kEcrireBlocGarderRemplissage);
  } catch (const Exception&) {
    // Contents too large for a block: refused, nothing kept.
    TBytes c, s, f, e;
    secret->LireContenu(c, s, f, e);
    ORV_FUZZ_VERIFIER(c == client && s == support && f == filler);
    return;
  }
  ORV_FUZZ_VERIFIER(ecrit.size() == kTailleBlocSecret);
  auto relu = Creer<TGestion>(true, nullptr);
  relu->Lire(ecrit, nullptr);
  TBytes c, s, f, e;
  relu->LireContenu(c, s, f, e);
  ORV_FUZZ_VERIFIER(c == client && s == support);
  ORV_FUZZ_VERIFIER(relu->Empreinte() == secret->Empreinte());
  ORV_FUZZ_VERIFIER(relu->EcrireBloc(0, SCC_CertificatActuel, 0) == ecrit);
}

void Flux(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  const int64_t milieu = static_cast<int64_t>(AOctets.size() / 2);
  flux.SetPosition(milieu);
  const int64_t position = ChercherCanarySecret(flux);
  ORV_FUZZ_VERIFIER(flux.Position() == milieu);
  int64_t attendu = -1;
  for (size_t i = 0; i + kCanarySecret.size() < AOctets.size(); ++i)
    if (std::equal(kCanarySecret.begin(), kCanarySecret.end(), AOctets.begin() + static_cast<std::ptrdiff_t>(i))) {
      attendu = static_cast<int64_t>(i + kCanarySecret.size());
      break;
    }
  ORV_FUZZ_VERIFIER(position == attendu);

  auto secret = Creer<TGestion>(true, nullptr);
  try {
    // Without a certificate side nothing asks for a new block: the stream stays as it was.
    ORV_FUZZ_VERIFIER(!secret->MettreAJourBlocDansFlux(flux, SCC_CertificatActuel, 0, true, false));
  } catch (const std::exception&) {
  }
  ORV_FUZZ_VERIFIER(flux.Bytes() == AOctets && flux.Position() == milieu);

  TBytesStream copie;
  try {
    secret->RemplacerBlocDansFlux(flux, copie, SCC_CertificatActuel, 0);
  } catch (const Exception&) {
    ORV_FUZZ_VERIFIER(position < 0);
    return;
  }
  ORV_FUZZ_VERIFIER(flux.Position() == milieu);
  const TBytes ecrit = copie.Bytes();
  const size_t p = static_cast<size_t>(position);
  const size_t suite =
      AOctets.size() > p + kTailleBlocSecretDansFlux ? AOctets.size() - p - kTailleBlocSecretDansFlux : 0;
  ORV_FUZZ_VERIFIER(ecrit.size() == p + kTailleBlocSecretDansFlux + suite);
  ORV_FUZZ_VERIFIER(std::equal(AOctets.begin(), AOctets.begin() + static_cast<std::ptrdiff_t>(p), ecrit.begin()));
  ORV_FUZZ_VERIFIER(std::equal(AOctets.end() - static_cast<std::ptrdiff_t>(suite), AOctets.end(),
                               ecrit.end() - static_cast<std::ptrdiff_t>(suite)));
}

void Chaine(const TBytes& AOctets) {
  static const Ref<IChiffreur> aes = CreerChiffreurAesDepuisChaine(u"fuzz");
  const auto valeur = TypeChaineChiffree::CreateValChiffree(AOctets);
  String texte;
  try {
    texte = valeur.Dechiffrer(*aes);
  } catch (const EExceptionChiffrement&) {
    return;
  }
  TypeChaineChiffree autre;
  autre.Chiffrer(texte, *aes);
  ORV_FUZZ_VERIFIER(autre.Dechiffrer(*aes) == String(Rogner(texte)));
  // An untrimmed text (only a peer writes one) compares with its own characters.
  if (!autre.IsEmpty() && Rogner(texte).size() == texte.size()) ORV_FUZZ_VERIFIER(valeur.Comparer(autre, *aes) == 0);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesSysteme);
  if (ATaille == 0) return 0;
  const TBytes reste = Octets(AOctets + 1, ATaille - 1);
  switch (AOctets[0] % 3) {
    case 0: Bloc(reste); break;
    case 1: Flux(reste); break;
    default: Chaine(reste); break;
  }
  return 0;
}
