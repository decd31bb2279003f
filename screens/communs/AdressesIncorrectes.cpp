/*
 * Decodes the bytes into address and message pairs by moving a binary reader over a memory stream
 * until its position reaches the size; empty input gives an empty list.
 */
#include "screens/communs/AdressesIncorrectes.h"

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Stream.h"

namespace orv {

std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  const auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& lecteur = *formateur;
  std::vector<TypeAdresseIncorrecte> adresses;
  while (flux.Position() < flux.Size()) {
    // Read only to move the stream on to the address.
    lecteur.ReadLongWord();
    TypeAdresseIncorrecte adresse;
    adresse.AdresseEMail = lecteur.ReadString();
    adresse.Message = lecteur.ReadString();
    adresses.push_back(std::move(adresse));
  }
  return adresses;
}

}  // namespace orv
