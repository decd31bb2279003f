// The invalid addresses a server sends back after sending e-mails: whatever the bytes, reading them
// either gives entries or raises the reader's error (never a crash, never an allocation sized from a
// length the bytes do not hold), and entries written back the same way read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Stream.h"
#include "screens/communs/AdressesIncorrectes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  std::vector<TypeAdresseIncorrecte> adresses;
  try {
    adresses = LireAdressesIncorrectes(TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    return 0;
  }
  TBytesStream flux;
  {
    const auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IBinaryFormatter& ecrivain = *formateur;
    for (const TypeAdresseIncorrecte& adresse : adresses) {
      ecrivain.WriteLongWord(0);
      ecrivain.WriteString(adresse.AdresseEMail);
      ecrivain.WriteString(adresse.Message);
    }
  }
  const std::vector<TypeAdresseIncorrecte> relues = LireAdressesIncorrectes(flux.Bytes());
  if (relues.size() != adresses.size()) std::abort();
  for (size_t i = 0; i < relues.size(); ++i)
    if (relues[i].AdresseEMail != adresses[i].AdresseEMail || relues[i].Message != adresses[i].Message) std::abort();
  return 0;
}
