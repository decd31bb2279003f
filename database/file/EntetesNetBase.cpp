/*
 * Turns the base header into bytes and back, and judges the product name and version read from a
 * file. EnOctets and DepuisOctets mirror each other over one layout: count at offset 0, flags at
 * 4, identifier block from 8 to the end, so a change to one needs the same change in the other.
 * Numbers are taken apart byte by byte, which keeps the file little-endian on every machine.
 */
#include "database/file/EntetesNetBase.h"

#include <algorithm>

namespace orv {

namespace {

uint32_t LireCardinalEntetesNetBase(const uint8_t* AOctets) {
  // Each byte is widened before its shift; otherwise it would be promoted to a signed int, and a
  // last byte of 128 or more would run into the sign bit. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
  return static_cast<uint32_t>(AOctets[0]) | static_cast<uint32_t>(AOctets[1]) << 8 |
         static_cast<uint32_t>(AOctets[2]) << 16 | static_cast<uint32_t>(AOctets[3]) << 24;
}

void EcrireCardinalEntetesNetBase(uint32_t AValeur, uint8_t* AOctets) {
  for (int i = 0; i < 4; ++i) AOctets[i] = static_cast<uint8_t>(AValeur >> (8 * i));
}

char16_t MajusculeAsciiEntetesNetBase(char16_t ACaractere) {
  // Only a to z are folded, so the result does not depend on the locale; accented letters must
  // match exactly.
  return ACaractere >= u'a' && ACaractere <= u'z' ? static_cast<char16_t>(ACaractere - u'a' + u'A') : ACaractere;
}

bool EgalSansCasseEntetesNetBase(StringView AGauche, StringView ADroite) {
  return AGauche.size() == ADroite.size() &&
         std::equal(AGauche.begin(), AGauche.end(), ADroite.begin(), [](char16_t AA, char16_t AB) {
           return MajusculeAsciiEntetesNetBase(AA) == MajusculeAsciiEntetesNetBase(AB);
         });
}

}  // namespace

void EcrireTexteCourt(StringView ATexte, std::span<uint8_t> AOctets) {
  std::fill(AOctets.begin(), AOctets.end(), uint8_t{0});
  if (AOctets.empty()) return;
  // The length must fit both the block, less its length byte, and one byte: a 40-byte block holds
  // 39 characters, a 256-byte block 255.
  const size_t longueur = std::min({ATexte.size(), AOctets.size() - 1, size_t{255}});
  AOctets[0] = static_cast<uint8_t>(longueur);
  for (size_t i = 0; i < longueur; ++i)
    AOctets[1 + i] = ATexte[i] <= 0xFF ? static_cast<uint8_t>(ATexte[i]) : uint8_t{'?'};
}

String LireTexteCourt(std::span<const uint8_t> AOctets) {
  if (AOctets.empty()) return {};
  // The length byte comes from the file, so it is bounded by the block before it is used for
  // reading.
  const size_t longueur = std::min<size_t>(AOctets[0], AOctets.size() - 1);
  String texte(longueur, u'\0');
  for (size_t i = 0; i < longueur; ++i) texte[i] = AOctets[1 + i];
  return texte;
}

std::array<uint8_t, kTailleEnteteNetBase> TypeEnteteNetBase::EnOctets() const {
  std::array<uint8_t, kTailleEnteteNetBase> octets{};
  EcrireCardinalEntetesNetBase(NombreNetDonnees, octets.data());
  EcrireCardinalEntetesNetBase(Flags, octets.data() + 4);
  EcrireTexteCourt(IdentifiantBase, std::span(octets).subspan(8));
  return octets;
}

TypeEnteteNetBase TypeEnteteNetBase::DepuisOctets(std::span<const uint8_t, kTailleEnteteNetBase> AOctets) {
  TypeEnteteNetBase entete;
  entete.NombreNetDonnees = LireCardinalEntetesNetBase(AOctets.data());
  entete.Flags = LireCardinalEntetesNetBase(AOctets.data() + 4);
  entete.IdentifiantBase = LireTexteCourt(AOctets.subspan(8));
  return entete;
}

TypeProduitKerbel ProduitDepuisNomAncien(StringView ANom) {
  static constexpr struct {
    StringView Nom;
    TypeProduitKerbel Produit;
  } kProduitsAnciens[] = {{u"TABRIX", PKB_TABRIX},
                          {u"NORVANE", PKB_NORVANE},
                          {u"ORVALIS", PKB_OV},
                          {u"ApplicationPrusket", PKB_PRUSKET},
                          {u"PRUSKETESSAI", PKB_PRUSKET}};
  for (const auto& p : kProduitsAnciens)
    if (EgalSansCasseEntetesNetBase(ANom, p.Nom)) return p.Produit;
  // An unknown name is not an error here; the caller gets PKB_NONASSIGNE.
  return PKB_NONASSIGNE;
}

bool VersionEnteteRaisonnable(const TypeVersion& AVersion) {
  // 2024.3.12 passes, while 2024.10.0 fails on its second number.
  return AVersion.GetNumeroOuZero(0) < 2100 && AVersion.GetNumeroOuZero(1) < 10 && AVersion.GetNumeroOuZero(2) < 40;
}

}  // namespace orv
