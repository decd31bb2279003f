// Version numbers of programs, servers, bases and update packages: a list of
// unsigned numbers, most significant first (2026.4.6.0), compared number by
// number, a version being below any longer version it begins (1.2 < 1.2.0).
// A version has a text form, a compact byte form carried in messages, an XML
// form in parameter files, and the console knows its own version and platform,
// which it sends to the servers.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/AttributsTypes.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"

namespace orv {

class IFormatter;

ORV_ENUMERATION(TypePlateforme, uint8_t, win32, win64, osx64);

struct TypeVersion {
  // Empty: no version.
  std::vector<uint32_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint32_t> ANumeros) : Numeros(ANumeros) {}
  explicit TypeVersion(std::vector<uint32_t> ANumeros) : Numeros(std::move(ANumeros)) {}
  // AVersion with ANombreNumeros numbers: cut when longer; when shorter,
  // extended with zeros only with AAgrandireSiNecessaire (else unchanged).
  TypeVersion(const TypeVersion& AVersion, int32_t ANombreNumeros, bool AAgrandireSiNecessaire);

  // The number at AIndice, 0 beyond the end.
  uint32_t GetNumeroOuZero(int32_t AIndice) const;
  uint32_t VersionMajeure() const { return GetNumeroOuZero(0); }
  // 1.2.0.0 becomes 1.2; 0.0 the empty version.
  void EnleverZerosALaFin();
  // Exactly four numbers, the fourth 128 or more.
  bool EstVersionSpeciale() const;
  // The first number, then the second shifted right by 8 bits.
  TypeVersion VersionCourte() const;

  // -1, 0 or 1: the first number that differs decides, then the length.
  static int32_t Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite);
  friend bool operator==(const TypeVersion& AA, const TypeVersion& AB) { return Comparer(AA, AB) == 0; }
  friend std::strong_ordering operator<=>(const TypeVersion& AA, const TypeVersion& AB) {
    return Comparer(AA, AB) <=> 0;
  }

  // The numbers from ACommencerA on, in decimal, joined by ASeparateur.
  String EnChaine(StringView ASeparateur = u".", int32_t ACommencerA = 0) const;
  // Every run of the digits 0 to 9 is a number, anything else separates
  // ("version 2026-4 6" is 2026.4.6). False, and the empty version, when a run
  // has more than 9 digits.
  static bool TryDepuisChaine(StringView AChaine, TypeVersion& AVersion);

  // The compact form: one byte per number when the first is below 255 and
  // none above 255; otherwise the byte 255, then each number on 4 bytes, most
  // significant first. Reading a long form whose length is not 1 + 4n raises
  // Exception "Numéros de version invalides.".
  TBytes EnOctets() const;
  static TypeVersion DepuisOctets(const TBytes& AOctets);

  // The formatter form: the Int32 count, then each number as a Cardinal. A
  // count beyond what the stream holds fails as a read error.
  void Serialiser(IFormatter& AFormateur) const;
  void Deserialiser(IFormatter& AFormateur);

  // The XML form: an element "TypeVersion" under the node (replacing an
  // existing one) holding one element "Numero" per number. Reading an absent
  // element gives the empty version; a text that is not a number raises the
  // conversion error.
  Ref<IDOMElement> SerialiserDansXml(const Ref<IDOMNode>& ANoeud) const;
  void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud);
};

// The comparer of versions: the one tables and lists use for version fields.
class TComparerVersion : public TComparerDecl {
public:
  static int32_t ComparerVersion(const TypeVersion& AA, const TypeVersion& AB) { return TypeVersion::Comparer(AA, AB); }
  static Ref<IComparateurNonType> GetComparateur();
};

ORV_ATTRIBUTS_TYPE(TypeVersion, TComparerVersion, void, void);
ORV_ENREGISTREMENT(TypeVersion, Numeros);

// The version of the running program (set when the build is configured),
// without its trailing zeros.
const TypeVersion& VersionExecutable();
// The platform the servers and the update service know the console's
// programs by: 64-bit Windows (the suffix "_win64" of the update packages).
TypePlateforme PlateformeExecutable();
TypePlateforme PlateformeMiseAJour();

}  // namespace orv
