/*
 * Writes the description of an application into a JSON object and reads it back from a peer's.
 * Enumerations are written by the names in their type information and looked up there again on
 * reading. Each field has a small reader that answers nullopt when the member is missing, of
 * another type or malformed. LireDescriptionApplication runs them all and assigns its result only
 * when none failed.
 */
#include "comm/interlocutor/DescriptionApplication.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/rtl/String.h"

namespace orv {
namespace {

constexpr const char* kCleIDProduit = "IDProduit";
constexpr const char* kCleProduit = "Produit";
// This key carries the field Genre.
constexpr const char* kCleModule = "Module";
constexpr const char* kCleVersion = "Version";
constexpr const char* kClePlateforme = "Plateforme";
constexpr const char* kClePays = "Pays";

// A number of a version has at most nine digits, so that it fits its 32 bits.
constexpr size_t kChiffresMaxNumeroVersion = 9;

template <class E>
std::string NomValeurDescription(E AValeur) {
  return UTF8Encode(GetEnumName(TypeInfo<E>(), static_cast<int64_t>(AValeur)));
}

// The pointer looks into AObjet and holds only while that object stays alive and unchanged.
const TJSONValue* MembreDescription(const TJSONValue& AObjet, const char* ACle) {
  const auto it = AObjet.find(ACle);
  return it == AObjet.end() ? nullptr : &*it;
}

std::optional<String> TexteDescription(const TJSONValue& AObjet, const char* ACle) {
  const TJSONValue* membre = MembreDescription(AObjet, ACle);
  // The type is tested first because get_ref raises on anything but a string. An empty text passes
  // here; the enumeration and version readers refuse it themselves.
  if (membre == nullptr || !membre->is_string()) return std::nullopt;
  return UTF8ToString(membre->get_ref<const std::string&>());
}

template <class E>
std::optional<E> EnumerationDescription(const TJSONValue& AObjet, const char* ACle) {
  const std::optional<String> nom = TexteDescription(AObjet, ACle);
  if (!nom || nom->empty()) return std::nullopt;
  const int64_t valeur = GetEnumValue(TypeInfo<E>(), *nom);
  // A negative value means the name is unknown to E, as when a peer has a value this program
  // lacks.
  if (valeur < 0) return std::nullopt;
  return static_cast<E>(valeur);
}

std::optional<TypeVersion> VersionDescription(const TJSONValue& AObjet) {
  const std::optional<String> texte = TexteDescription(AObjet, kCleVersion);
  if (!texte || texte->empty()) return std::nullopt;
  std::vector<uint32_t> numeros;
  size_t debut = 0;
  while (true) {
    // Without a further dot the number runs to the end of the text. For "12.5" the first pass has
    // debut 0 and fin 2, the second debut 3 and fin 4, which is the size and ends the loop.
    const size_t fin = std::min(texte->find(u'.', debut), texte->size());
    const size_t longueur = fin - debut;
    // An empty stretch refuses ".1", "1..2" and "1.". Nine digits give at most 999999999, so the
    // sum below cannot wrap.
    if (longueur == 0 || longueur > kChiffresMaxNumeroVersion) return std::nullopt;
    uint32_t numero = 0;
    for (size_t i = debut; i < fin; ++i) {
      const char16_t c = (*texte)[i];
      if (c < u'0' || c > u'9') return std::nullopt;
      numero = numero * 10 + static_cast<uint32_t>(c - u'0');
    }
    numeros.push_back(numero);
    if (fin == texte->size()) break;
    debut = fin + 1;
  }
  return TypeVersion(std::move(numeros));
}

}  // namespace

// AObjet must be an object or a JSON null, which becomes one; operator[] raises on other types.
void EcrireDescriptionApplication(const TypeDescriptionApplication& ADescription, TJSONValue& AObjet) {
  AObjet[kCleIDProduit] = UTF8Encode(ADescription.IDProduit);
  AObjet[kCleProduit] = NomValeurDescription(ADescription.Produit);
  AObjet[kCleModule] = NomValeurDescription(ADescription.Genre);
  // The separator must stay the one VersionDescription cuts at.
  AObjet[kCleVersion] = UTF8Encode(ADescription.Version.EnChaine(u"."));
  AObjet[kClePlateforme] = NomValeurDescription(ADescription.Plateforme);
  AObjet[kClePays] = NomValeurDescription(ADescription.Pays);
}

Ref<IRefJsonObject> CreerDescriptionApplication(const TypeDescriptionApplication& ADescription) {
  auto objet = std::make_unique<TJSONValue>(TJSONValue::object());
  EcrireDescriptionApplication(ADescription, *objet);
  return CreerRefJsonObject(std::move(objet));
}

bool LireDescriptionApplication(const TJSONValue& AObjet, TypeDescriptionApplication& ADescription) {
  if (!AObjet.is_object()) return false;
  const std::optional<String> idProduit = TexteDescription(AObjet, kCleIDProduit);
  const auto produit = EnumerationDescription<TypeProduitKerbel>(AObjet, kCleProduit);
  const auto genre = EnumerationDescription<TypeGenreApplicationKerbel>(AObjet, kCleModule);
  const std::optional<TypeVersion> version = VersionDescription(AObjet);
  const auto plateforme = EnumerationDescription<TypePlateforme>(AObjet, kClePlateforme);
  const auto pays = EnumerationDescription<TypePaysDistribution>(AObjet, kClePays);
  // Presence is tested, not value: an empty IDProduit or an enumeration value of 0 is accepted.
  if (!idProduit || !produit || !genre || !version || !plateforme || !pays) return false;
  ADescription = TypeDescriptionApplication{*idProduit, *produit, *genre, *version, *plateforme, *pays};
  return true;
}

bool LireDescriptionApplication(const Ref<IRefJsonObject>& AObjet, TypeDescriptionApplication& ADescription) {
  return AObjet && LireDescriptionApplication(*AObjet->GetJsonObject(), ADescription);
}

}  // namespace orv
