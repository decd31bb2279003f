// The sender and recipients of a mail: a display name with its address, the
// three lists of recipients (direct, copies, blind copies) and the text form
// in which a pair enters a mail header ("Nom" <adresse>).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeNomEtAdresseEMail {
  String Nom;      // may be empty; never holds '"', '<' or '>' when set through Create
  String Adresse;  // as given: neither trimmed nor checked

  static TypeNomEtAdresseEMail Create(StringView ANom, StringView AAdresse);
  // ANom with every '"', '<' and '>' replaced by '_' (same length), so that
  // the header form stays well formed.
  static String RemplacerCaracteresIndesirables(StringView ANom);
  // A copy holding strings of its own, which may go to another thread.
  TypeNomEtAdresseEMail Dupliquer() const;
  // The header form: "Nom" <Adresse>, or the bare address when Nom is empty.
  explicit operator String() const;
};

using TypeNomsEtAdressesEMail = std::vector<TypeNomEtAdresseEMail>;

ORV_ENUMERATION(TypeGenreDestinataireEMail, uint8_t, gdeDirect, gdeEnCopie, gdeEnCopieCachee);

// One list per kind of recipient, in the order of TypeGenreDestinataireEMail.
using TypeDestinatairesEMail = std::array<TypeNomsEtAdressesEMail, gdeEnCopieCachee + 1>;

// The header forms of the pairs, in the same order.
std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& AListe);
// The header forms of every recipient: direct ones, then copies, then blind copies.
std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires);

}  // namespace orv
