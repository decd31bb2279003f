// The fixed parts of a NetBase file: the first four bytes (signature, version and sub-version of
// the format), the 48-byte base header (number of data sections, flags, base identifier), the
// header of a data section, and the rules the reader applies to the identity it finds there.
//
// Short texts are one length byte then single-byte characters in a block of fixed width; the
// bytes after the text are zero when this system writes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr uint8_t kVersionFichierNetBase = 1;
// The sub-version written; the reader takes 0 to this one.
inline constexpr uint8_t kSousVersionFichierNetBase = 6;
inline constexpr size_t kTailleEnteteNetBase = 48;
inline constexpr size_t kTailleIdentifiantEnteteNetBase = 40;
// A GUID in text form with its braces.
inline constexpr size_t kLongueurMaxIdentifiantBase = 38;
// The product name's block in the identity of the oldest headers, followed by four Int32.
inline constexpr size_t kTailleNomProduitAncien = 256;

inline constexpr StringView kEtiquetteParametres = u"PARAM";
inline constexpr StringView kEtiquetteNetDonnee = u"DATA";
inline constexpr StringView kEtiquetteCommandes = u"CMD";

struct TypeEnteteNetFichier {
  uint16_t Signature = 0;
  uint8_t VersionFichier = 0;
  uint8_t SousVersionFichier = 0;
};

struct TypeEnteteNetDonnee {
  String NomDonnee;
  String NomDeLaClasse;
};

struct TypeEnteteNetBase {
  uint32_t NombreNetDonnees = 0;
  uint32_t Flags = 0;
  String IdentifiantBase;

  // The 48 bytes; the identifier is cut to 39 characters (the block's room).
  std::array<uint8_t, kTailleEnteteNetBase> EnOctets() const;
  static TypeEnteteNetBase DepuisOctets(std::span<const uint8_t, kTailleEnteteNetBase> AOctets);
};

// A short text in a block of AOctets.size() bytes: the length byte, at most size - 1 characters
// (one byte each: code points above 255 become '?'), then zeros.
void EcrireTexteCourt(StringView ATexte, std::span<uint8_t> AOctets);
// The text of such a block; a length byte beyond the block's room is cut to it.
String LireTexteCourt(std::span<const uint8_t> AOctets);

// The product of the oldest headers, from its name compared without regard to case.
TypeProduitKerbel ProduitDepuisNomAncien(StringView ANom);

// A version whose first number is below 2100, second below 10 and third below 40 (missing
// numbers count as 0).
bool VersionEnteteRaisonnable(const TypeVersion& AVersion);

}  // namespace orv
