// The bytes of the cryptography that come from a peer or a file: a serialised AES cipher (its key
// and IV obfuscated), blocks to decipher, and obfuscated buffers and their text form. The first
// byte chooses the reader, the rest is its input. Whatever the bytes, nothing crashes; a cipher
// that reads writes back to the same bytes, and a block that deciphers enciphers back to itself.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/Offuscation.h"

namespace orv::fuzz {
namespace {

TBytes Ecrire(TObject* AObjet) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  formateur->EcrireObjet(AObjet, TFSTout::Classe());
  return flux.Bytes();
}

void ChiffreurSerialise(const TBytes& AOctets) {
  std::unique_ptr<TChiffreurAESSerialisable> lu;
  bool toutLu = false;
  try {
    TBytesStream flux(AOctets);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    lu = LireObjet<TChiffreurAESSerialisable>(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
    toutLu = flux.Position() == flux.Size();
  } catch (const std::exception&) {
    return;
  }
  if (!lu) return;
  const TBytes clair = {1, 2, 3};
  ORV_FUZZ_VERIFIER(lu->DechiffrerOctets(lu->ChiffrerOctets(clair)) == clair);
  if (!toutLu) return;
  // Written again, it reads back to a cipher that writes the same bytes.
  const TBytes ecrit = Ecrire(lu.get());
  TBytesStream flux(ecrit);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto relu = LireObjet<TChiffreurAESSerialisable>(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  ORV_FUZZ_VERIFIER(relu && Ecrire(relu.get()) == ecrit);
  ORV_FUZZ_VERIFIER(relu->DechiffrerOctets(lu->ChiffrerOctets(clair)) == clair);
}

void Dechiffrer(const TBytes& AOctets) {
  static const Ref<IChiffreur> aes = CreerChiffreurAesDepuisChaine(u"fuzz");
  static const Ref<IChiffreur> chacha =
      CreerChiffreurSymetrique(BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, TBytes(32, 7), {}, 0, 12, 16);
  TBytes clair;
  // AES with chaining and a fixed IV is deterministic: a block that deciphers is what enciphering
  // its clear text gives.
  if (aes->TryDechiffrerOctets(AOctets, clair)) ORV_FUZZ_VERIFIER(aes->ChiffrerOctets(clair) == AOctets);
  if (chacha->TryDechiffrerOctets(AOctets, clair)) ORV_FUZZ_VERIFIER(clair.size() + 28 == AOctets.size());
}

void Offusque(const TBytes& AOctets, const uint8_t* ATexte, size_t ATaille) {
  TBytes clair;
  if (TryDesoffusquerOctets(AOctets, clair)) {
    ORV_FUZZ_VERIFIER(clair.size() < AOctets.size() - 4 && AOctets.size() - 4 - clair.size() <= 16);
    ORV_FUZZ_VERIFIER(DesoffusquerOctets(OffusquerOctets(clair)) == clair);
  }
  try {
    const TypeLoginOffusque login = TypeLoginOffusque::CreateHexa(TexteUtf16(ATexte, ATaille));
    ORV_FUZZ_VERIFIER(TypeLoginOffusque::CreateHexa(login.ValeurHexa()).ValeurHexa() == login.ValeurHexa());
    String texte;
    TryDesoffusquerChaine(login.ValeurOffusquee.Octets(), texte);
  } catch (const EConvertError&) {
  }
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
    case 0: ChiffreurSerialise(reste); break;
    case 1: Dechiffrer(reste); break;
    default: Offusque(reste, AOctets + 1, ATaille - 1); break;
  }
  return 0;
}
