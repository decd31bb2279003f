/*
 * Orders version numbers and converts them to and from text, bytes, a formatter stream and XML.
 * The conversions share the list Numeros, whose length counts in comparisons, so no form may add
 * or drop zeros on its own. The readers replace the previous numbers instead of adding to them.
 * The running program's version is built once, on first use.
 */
#include "foundation/serialisation/Version.h"

#include <algorithm>

#include "foundation/serialisation/Chaines_Versions.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/VersionProgramme.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

Ref<IComparateurNonType> TComparerVersion::GetComparateur() {
  // The comparer receives untyped addresses, so both must point to a TypeVersion.
  return CreerComparateur([](const void* AA, const void* AB) {
    return ComparerVersion(*static_cast<const TypeVersion*>(AA), *static_cast<const TypeVersion*>(AB));
  });
}

namespace {

constexpr StringView ElementVersion = u"TypeVersion";
constexpr StringView ElementNumero = u"Numero";
// First byte of the long form. It can't be mistaken for a number, because EnOctets uses the short
// form only when the first number is below 255.
constexpr uint8_t MarqueFormeLongue = 255;

// Decimal digits only, within 32 bits.
uint32_t NumeroDecimal(const String& ATexte) {
  uint64_t valeur = 0;
  // Ten digits are the most a 32-bit number needs. The 64-bit total holds even 9999999999, so one
  // range test after the loop is enough.
  bool correct = !ATexte.empty() && ATexte.size() <= 10;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') correct = false;
    if (!correct) break;
    valeur = valeur * 10 + static_cast<uint32_t>(c - u'0');
  }
  if (!correct || valeur > UINT32_MAX)
    throw EConvertError(u"'" + ATexte + u"' n'est pas une valeur entière correcte");
  return static_cast<uint32_t>(valeur);
}

}  // namespace

TypeVersion::TypeVersion(const TypeVersion& AVersion, int32_t ANombreNumeros, bool AAgrandireSiNecessaire)
    : Numeros(AVersion.Numeros) {
  // A negative count is taken as 0 and therefore cuts the version to nothing.
  const size_t nombre = static_cast<size_t>(std::max(ANombreNumeros, 0));
  // With a count of 2, 1.2.3 becomes 1.2. With 3 and enlarging allowed, 1.2 becomes 1.2.0.
  if (nombre < Numeros.size() || AAgrandireSiNecessaire) Numeros.resize(nombre, 0);
}

uint32_t TypeVersion::GetNumeroOuZero(int32_t AIndice) const {
  return AIndice >= 0 && static_cast<size_t>(AIndice) < Numeros.size() ? Numeros[static_cast<size_t>(AIndice)]
                                                                       : 0;
}

void TypeVersion::EnleverZerosALaFin() {
  while (!Numeros.empty() && Numeros.back() == 0) Numeros.pop_back();
}

bool TypeVersion::EstVersionSpeciale() const { return Numeros.size() == 4 && Numeros[3] >= 128; }

// The result has two numbers even for an empty version, which gives 0.0. For 5.515 the second is
// 515 >> 8 = 2, giving 5.2.
TypeVersion TypeVersion::VersionCourte() const { return {GetNumeroOuZero(0), GetNumeroOuZero(1) >> 8}; }

int32_t TypeVersion::Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite) {
  const size_t commun = std::min(AGauche.Numeros.size(), ADroite.Numeros.size());
  // Numbers are compared as values, not as text: 1.10 is above 1.9.
  for (size_t i = 0; i < commun; ++i)
    if (AGauche.Numeros[i] != ADroite.Numeros[i]) return AGauche.Numeros[i] < ADroite.Numeros[i] ? -1 : 1;
  if (AGauche.Numeros.size() == ADroite.Numeros.size()) return 0;
  return AGauche.Numeros.size() < ADroite.Numeros.size() ? -1 : 1;
}

String TypeVersion::EnChaine(StringView ASeparateur, int32_t ACommencerA) const {
  String texte;
  for (size_t i = static_cast<size_t>(std::max(ACommencerA, 0)); i < Numeros.size(); ++i) {
    // A number's text has at least one digit, so a non-empty result means a number already
    // precedes this one.
    if (!texte.empty()) texte += ASeparateur;
    texte += UIntToStr(Numeros[i]);
  }
  return texte;
}

bool TypeVersion::TryDepuisChaine(StringView AChaine, TypeVersion& AVersion) {
  AVersion.Numeros.clear();
  size_t i = 0;
  while (i < AChaine.size()) {
    // Separators are skipped one by one, so "1..2" yields 1.2 with no empty number between, and a
    // text without digits succeeds with the empty version.
    if (AChaine[i] < u'0' || AChaine[i] > u'9') {
      ++i;
      continue;
    }
    uint32_t numero = 0;
    size_t chiffres = 0;
    for (; i < AChaine.size() && AChaine[i] >= u'0' && AChaine[i] <= u'9'; ++i, ++chiffres) {
      // Nine digits reach 999999999, which fits 32 bits, so the multiplication below can't
      // overflow. A tenth digit is refused even when the run starts with zeros.
      if (chiffres == 9) {
        AVersion.Numeros.clear();
        return false;
      }
      numero = numero * 10 + static_cast<uint32_t>(AChaine[i] - u'0');
    }
    AVersion.Numeros.push_back(numero);
  }
  return true;
}

TBytes TypeVersion::EnOctets() const {
  // Must come first: the test below reads Numeros[0] and starts at the second number.
  if (Numeros.empty()) return {};
  // The marker value is excluded for the first number only: 1.255 is the two bytes 1, 255, while
  // 255.1 needs the long form. 2026.4 also does, its first number becoming 0, 0, 7, 234.
  const bool courte = Numeros[0] < MarqueFormeLongue &&
                      std::all_of(Numeros.begin() + 1, Numeros.end(), [](uint32_t AN) { return AN <= 255; });
  TBytes octets;
  if (courte) {
    for (uint32_t n : Numeros) octets.push_back(static_cast<uint8_t>(n));
    return octets;
  }
  octets.push_back(MarqueFormeLongue);
  for (uint32_t n : Numeros)
    for (int decalage = 24; decalage >= 0; decalage -= 8)
      octets.push_back(static_cast<uint8_t>(n >> decalage));
  return octets;
}

TypeVersion TypeVersion::DepuisOctets(const TBytes& AOctets) {
  TypeVersion version;
  if (AOctets.empty()) return version;
  if (AOctets[0] != MarqueFormeLongue) {
    version.Numeros.assign(AOctets.begin(), AOctets.end());
    return version;
  }
  // This check lets the loop read four bytes at a time without passing the end. The marker alone
  // passes it and gives the empty version.
  if ((AOctets.size() - 1) % 4 != 0) throw Exception(String(RS_NumerosVersionInvalides));
  for (size_t i = 1; i < AOctets.size(); i += 4)
    version.Numeros.push_back(static_cast<uint32_t>(AOctets[i]) << 24 |
                              static_cast<uint32_t>(AOctets[i + 1]) << 16 |
                              static_cast<uint32_t>(AOctets[i + 2]) << 8 | AOctets[i + 3]);
  return version;
}

void TypeVersion::Serialiser(IFormatter& AFormateur) const { AFormateur.EcrireTableauCardinal(Numeros); }

void TypeVersion::Deserialiser(IFormatter& AFormateur) { Numeros = AFormateur.LireTableauCardinal(); }

Ref<IDOMElement> TypeVersion::SerialiserDansXml(const Ref<IDOMNode>& ANoeud) const {
  // The old element goes first; otherwise two would stand under the node and a later read could
  // select the outdated one.
  if (Ref<IDOMNode> existant = SelectionnerNoeud(ANoeud, ElementVersion)) TXMLUtils::SupprimerNoeud(existant);
  Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(ANoeud, ElementVersion);
  for (uint32_t n : Numeros) TXMLUtils::AjouterNoeudCard(element, ElementNumero, n);
  return element;
}

void TypeVersion::DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) {
  // Cleared before the search, so an absent element leaves no earlier numbers. When a text is
  // refused, the numbers read before it remain.
  Numeros.clear();
  Ref<IDOMNode> element = SelectionnerNoeud(ANoeud, ElementVersion);
  for (const Ref<IDOMNode>& texte : SelectionnerNoeuds(element, u"Numero/text()"))
    Numeros.push_back(NumeroDecimal(texte->nodeValue()));
}

const TypeVersion& VersionExecutable() {
  // A local static is initialised once, even when several threads make the first call. The zeros
  // go because length matters in comparisons: 2026.4 would otherwise differ from 2026.4.0.
  static const TypeVersion version = [] {
    TypeVersion v(ORV_VERSION_PROGRAMME);
    v.EnleverZerosALaFin();
    return v;
  }();
  return version;
}

TypePlateforme PlateformeExecutable() { return win64; }

TypePlateforme PlateformeMiseAJour() { return win64; }

}  // namespace orv
